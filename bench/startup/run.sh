#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first window mapped, and
# peak resident memory, of sumelia against a bare Qt Widgets window, run
# alternately under Xvfb. Usage: run.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-15}
cmake --build "$build" --target sumelia bare_window startup_probe -j"$(nproc)" > /dev/null

probe=$build/bench/startup/startup_probe
bare=$build/bench/startup/bare_window
sumelia=$build/calculator/sumelia

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work
mkdir -p "$work/config"
cd "$work"
# One unmeasured start of each warms the file caches.
"$probe" "$bare" > /dev/null
"$probe" "$sumelia" > /dev/null
for _ in $(seq "$rounds"); do
  "$probe" "$bare" >> bare.txt
  "$probe" "$sumelia" >> sumelia.txt
done

median() { sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR]=$c} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
bt=$(median bare.txt 1) bm=$(median bare.txt 2) st=$(median sumelia.txt 1) sm=$(median sumelia.txt 2)
echo "rounds: $rounds (alternating, medians)"
echo "bare window: $bt ms to shown, $bm KiB peak"
echo "sumelia:     $st ms to shown, $sm KiB peak"
awk -v bt="$bt" -v st="$st" -v bm="$bm" -v sm="$sm" \
  'BEGIN {printf "ratio sumelia/bare: time %.2f, memory %.2f\n", st / bt, sm / bm}'
