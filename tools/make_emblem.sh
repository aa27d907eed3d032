#!/usr/bin/env bash
# Renders the coat of arms at the head of certificates, resources/certificates/stema.svg,
# into stema.png, which the program embeds in the master certificate. The PNG is
# checked in; run this again after changing the drawing. Needs rsvg-convert
# (Debian package librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
folder=$(cd "$(dirname "${BASH_SOURCE[0]}")/../resources/certificates" && pwd)
for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install librsvg2-bin imagemagick)" >&2; exit 1; }
done
cd "$folder"
rsvg-convert -w 150 -h 180 stema.svg -o stema-raw.png
# No dates in the file, so that the same drawing gives the same bytes.
convert stema-raw.png -define png:exclude-chunks=date,time +set date:create +set date:modify stema.png
rm -f stema-raw.png
