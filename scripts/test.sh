#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: test.sh [--sanitize]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

sanitize=()
if [[ "${1:-}" == "--sanitize" ]]; then sanitize=(--sanitize); fi
if ((${#sanitize[@]})); then build_dir=${BUILD_DIR:-$root/build-sanitize}; else build_dir=${BUILD_DIR:-$root/build}; fi
BUILD_DIR=$build_dir "$root/scripts/build.sh" "${sanitize[@]}"

export QT_QPA_PLATFORM=offscreen
# A private runtime folder keeps Qt quiet and the tests off the user's session.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)"
