#!/usr/bin/env bash
# Builds the archive reader's fuzz target with clang and runs it.
# Usage: run-fuzz.sh SECONDS   (FUZZ_BUILD_DIR overrides build-fuzz; extra
# arguments after SECONDS go to libFuzzer). Fails when the target crashes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
shift || true
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
mkdir -p "$out/corpus" "$out/artifacts"

sources=("$root/platform/Streams.cpp" "$root/installer/UlvoZip.cpp" "$root/installer/zovzlib.cpp"
  "$root/installer/FileUtils.cpp")
defines=()
if [[ -f $root/installer/UlvoZip_Extract.cpp ]]; then
  sources+=("$root/installer/UlvoZip_Extract.cpp")
  defines+=(-DFUZZ_EXTRACT)
fi

# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "${defines[@]}" -I"$root/platform" -I"$root/installer" $(pkg-config --cflags Qt6Core) \
  "$root/tests/fuzz/fuzz_ulvozip.cpp" "${sources[@]}" \
  $(pkg-config --libs Qt6Core) -lz -o "$out/fuzz_ulvozip"

python3 "$root/tests/fuzz/make_seeds.py" "$out/seeds"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$out/fuzz_ulvozip" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$@" "$out/corpus" "$out/seeds"
