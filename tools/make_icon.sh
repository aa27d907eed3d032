#!/usr/bin/env bash
# Renders the program's icon, resources/icon/zavok2010.svg, into the PNG sizes
# the desktop asks for and into ico1.ico (16, 32, 48 and 256 pixels). The
# results are checked in; run this again after changing the drawing.
# Needs rsvg-convert (Debian package librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
folder=$(cd "$(dirname "${BASH_SOURCE[0]}")/../resources/icon" && pwd)
for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install librsvg2-bin imagemagick)" >&2; exit 1; }
done
cd "$folder"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" zavok2010.svg -o "zavok2010-$size.png"
done
# No dates in the files, so that the same drawing gives the same bytes.
convert zavok2010-16.png zavok2010-32.png zavok2010-48.png zavok2010-256.png \
    -define png:exclude-chunks=date,time +set date:create +set date:modify ico1.ico
