#!/bin/bash
# Renders the program's icon, assets/icons/vantelle.svg, into the PNG sizes desktops ask for
# (assets/icons/vantelle-SIZE.png), with librsvg's rsvg-convert (Debian package librsvg2-bin).
# Run it after changing the SVG, and commit both.
set -euo pipefail
icons=$(dirname "$0")/../assets/icons
command -v rsvg-convert >/dev/null ||
    { echo "rsvg-convert is missing: install the Debian package librsvg2-bin" >&2; exit 1; }
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --output "$icons/vantelle-$size.png" \
        "$icons/vantelle.svg"
done
