#!/usr/bin/env bash
# Renders the committed PNG sizes of the icon from sumelia.svg again; run it
# after changing the drawing (needs rsvg-convert, Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" sumelia.svg -o "sumelia-$size.png"
done
