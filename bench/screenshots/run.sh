#!/usr/bin/env bash
# Renders the main window, the options dialog (its skin list opened too), a
# financial window and a message box in each of the eight looks under Xvfb,
# to PNG files that a person can look at side by side.
# Usage: run.sh [output folder]   (BUILD_DIR: the build folder, default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
out=${1:-$root/build/screenshots}
cmake --build "$build_dir" --target skin_screenshots -j4 > /dev/null
mkdir -p "$out"
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
# A settings folder of its own, so the user's settings stay untouched.
XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build_dir/bench/screenshots/skin_screenshots" "$out"
echo "screenshots in $out"
