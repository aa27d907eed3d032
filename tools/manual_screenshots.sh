#!/usr/bin/env bash
# Makes the manual's pictures (docs/manual/img/) from the real windows, each on a fresh program
# folder, with the project's screenshot tool. Run after ./zavok build; rebuild afterwards so the
# manual takes them.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
shot=${SHOT:-/work/shared/tools/shot}
img="$top/docs/manual/img"
mkdir -p "$img"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shoot NAME TITLE WAIT [KEYS]: the program started on its own folder, the screen WAIT seconds
# after TITLE shows.
shoot() {
    local name=$1 title=$2 wait=$3 keys=${4:-}
    local home="$work/$name"
    mkdir -p "$home/program" "$home/machine" "$home/temp"
    local args=("$img/$name.png" --wait "$wait" --title "$title")
    [[ -n $keys ]] && args+=(--keys "$keys")
    ZAVOK_HOME="$home/program" ZAVOK_MACHINE_DIR="$home/machine" ZAVOK_TEMP="$home/temp" \
        "$shot" "${args[@]}" -- "$top/build/src/app/zavok2010"
    # Only the part of the screen the windows use.
    convert "$img/$name.png" -trim +repage "$img/$name.png"
    # A bar across the screen: its left part, where the buttons are.
    convert "$img/$name.png" -crop "800x+0+0" +repage "$img/$name.png"
}

shoot splash "Zavok2010" 2
shoot main "Zavok2010" 6
