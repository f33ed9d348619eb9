#!/usr/bin/env bash
# Configures and builds the tree. Usage: build.sh [--sanitize] [cmake targets...]
# BUILD_DIR overrides the build folder (default build, or build-sanitize).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sanitize=OFF
if [[ "${1:-}" == "--sanitize" ]]; then sanitize=ON; shift; fi
if [[ $sanitize == ON ]]; then default_dir=build-sanitize; else default_dir=build; fi
build_dir=${BUILD_DIR:-$root/$default_dir}

cmake -S "$root" -B "$build_dir" -DSANITIZE=$sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
