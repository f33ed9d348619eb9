#!/usr/bin/env bash
# Installs what is missing, builds Sumelia and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/build.sh" sumelia
exec "${BUILD_DIR:-$root/build}/calculator/sumelia" "$@"
