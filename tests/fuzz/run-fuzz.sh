#!/usr/bin/env bash
# Builds the archive reader's fuzz targets with clang through CMake and runs
# each for the given time. Usage: run-fuzz.sh SECONDS [TARGET...]
# (targets: fuzz_ulvozip, fuzz_extract; default both). FUZZ_BUILD_DIR
# overrides build-fuzz; FUZZ_ARGS adds libFuzzer options. Fails when a
# target crashes or breaks its contract.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(fuzz_ulvozip fuzz_extract)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}

cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZING=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" > /dev/null
cmake --build "$out" -j"$(nproc)" "${targets[@]/#/--target=}"

python3 "$root/tests/fuzz/make_seeds.py" "$out/seeds"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target" "$out/artifacts/$target"
  echo "== $target for $seconds s"
  # shellcheck disable=SC2086
  "$out/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/artifacts/$target/" -print_final_stats=1 ${FUZZ_ARGS:-} \
    "$out/corpus/$target" "$out/seeds"
done
