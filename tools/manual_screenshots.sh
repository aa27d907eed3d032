#!/usr/bin/env bash
# Makes the manual's pictures (docs/manual/img/) from the real windows: the program runs on a fresh
# folder on a private X server, a clerk's keys and clicks are played into it (xdotool) and the screen
# is saved (ImageMagick). The sample households are typed through the windows and the command-line
# tool. Run after ./zavok build; rebuild afterwards so the manual takes them.
# Needs xvfb, xauth, xdotool and imagemagick (./zavok setup installs them).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${ZAVOK_BIN:-$top/build/src/app}
img="$top/docs/manual/img"
mkdir -p "$img"
work=$(mktemp -d)
trap '[[ -n ${ZAVOK_SHOTS_KEEP:-} ]] && echo "kept $work" || rm -rf "$work"' EXIT
export ZAVOK_HOME="$work/program" ZAVOK_MACHINE_DIR="$work/machine" ZAVOK_TEMP="$work/temp"
mkdir -p "$ZAVOK_HOME" "$ZAVOK_MACHINE_DIR" "$ZAVOK_TEMP"
data="$ZAVOK_HOME/Data"
cli() { "$bin/zavok2010-cli" "$@" >/dev/null; }

# session SCRIPT: the program on a private screen, SCRIPT's steps played into it.
session() {
    local steps=$work/steps.sh
    cat >"$steps" <<EOS
set -u
shot() { import -window root "$work/\$1.png"; }
key() { xdotool key --delay 120 "\$@"; sleep 1.5; }
type() { xdotool type --delay 40 "\$1"; sleep 0.5; }
click() { xdotool mousemove "\$1" "\$2" click 1; sleep 2; }
"$bin/zavok2010" & pid=\$!
for i in \$(seq 1 60); do xdotool search --name Zavok2010 >/dev/null 2>&1 && break; sleep 0.5; done
sleep 5
$1
kill \$pid 2>/dev/null; wait \$pid 2>/dev/null
exit 0
EOS
    xvfb-run -a -s "-screen 0 1600x1000x24" bash "$steps" 2>/dev/null
}

# The splash window, taken with the project's screenshot tool while the program starts.
"${SHOT:-/work/shared/tools/shot}" "$work/splash.png" --wait 2 --title Zavok2010 -- "$bin/zavok2010" >/dev/null
convert "$work/splash.png" -trim +repage -crop "800x+0+0" +repage -strip "$img/splash.png"

# Login without a password (a fresh program has none), the register window and its first volume
# with three positions.
session '
shot main
click 60 25; shot login
key Return
click 48 25; key Return
key Tab Tab; type "VALEA MARE"; key Tab Tab; type "ION POPESCU"; key Tab; type "MARIA IONESCU"
shot admin
key alt+m
sleep 2; shot successor; key Escape
shot register-empty
key alt+a
type "VALEA MARE"; key Tab Tab; type "54321"; key Tab ctrl+a; type "1"; key Tab ctrl+a; type "50"
key Tab ctrl+a; type "1"
shot volume
key alt+m; key Return
key alt+d; key ctrl+a; type "2"; shot position; key alt+m; key Return
'

# The households' data, as the clerk would type it on their pages.
sql() { cli sql "$data" "$1" --write; }
sql "UPDATE IDENTIFICARE SET NUME1 = 'POPESCU ION', STRADA1 = 'PRINCIPALA', NR1 = '12', ROL = '101' WHERE POZ = 1"
sql "UPDATE IDENTIFICARE SET NUME1 = 'IONESCU MARIA', STRADA1 = 'MORII', NR1 = '3', ROL = '102' WHERE POZ = 2"
sql "UPDATE CAP1 SET NUME = 'POPESCU', INIT = 'I', PRENUME = 'ION', CNP = '1750302150013', DATAN = '1975-03-02'
     WHERE IDID = 1 AND RAND = 1"
for year in 2010 2011 2012 2013 2014; do
    sql "INSERT INTO CAP1 (IDID, ANUL, RAND, DECEDAT, NUME, INIT, PRENUME, CNP, CODSEX, COD, DENUM, DATAN)
         VALUES (1, $year, 2, 'NU', 'POPESCU', 'V', 'ELENA', '2801120150028', '2', '2', 'sotie', '1980-11-20')"
    sql "INSERT INTO CAP1 (IDID, ANUL, RAND, DECEDAT, NUME, INIT, PRENUME, CNP, CODSEX, COD, DENUM, DATAN)
         VALUES (1, $year, 3, 'NU', 'POPESCU', 'I', 'ANDREI', '5000615150036', '1', '3', 'fiu', '2000-06-15')"
done
cli chapter "$data" 1 2010 2a 1.6=2 1.7=40 9.4=0 9.5=12 11.6=0 11.7=80 14.4=0 14.5=8
cli chapter "$data" 1 2010 4a 2.2=1 2.3=50
cli chapter "$data" 1 2010 7 20.2=2 27.2=15 38.2=4
cli parcel "$data" 1 2010 add rand=1 act="TITLU DE PROPRIETATE" nract=1234 date=04.03.2005 \
    titular="POPESCU ION" titular="POPESCU ELENA" tarla="LA POD" incadrare=EXTRAVILAN nrtarla=12 \
    nrparc=1/1 nrcad=5501 blocf=17 categ=1 ha=1 ari=50 vecn="DRUM DE EXPLOATARE" vecs="POPA V." \
    vece="CANAL" vecv="STAN GH."
cli parcel "$data" 1 2010 add rand=2 act="TITLU DE PROPRIETATE" nract=1234 date=04.03.2005 \
    titular="POPESCU ION" tarla="VALEA LUNGA" incadrare=EXTRAVILAN nrtarla=31 nrparc=4 categ=1 ha=0 ari=90

# The register with its pages, the parcels and the certificate.
session '
click 60 25; key Return
click 48 25; key Escape
shot register
click 238 265; shot identification
click 238 287; shot members
click 238 307; shot cap2a
click 238 328; shot parcels
click 238 560; shot cap7
click 238 328; key alt+a; shot parcel; key Escape
click 238 245; key alt+v; sleep 2; shot certificate; key Escape
click 1460 143; key Escape
click 224 25; shot reports; key Escape
click 312 25; shot utilities; key Escape
'

# The windows, cut out of the screen (below the main bar, without the empty screen around them).
for name in register-empty volume position register identification members cap2a parcels cap7 parcel \
    certificate admin successor login; do
    convert "$work/$name.png" -crop 1600x920+0+80 +repage -trim +repage -strip "$img/$name.png"
done
# The main bar and its menus: the left part of the screen, where the buttons are.
for name in main reports utilities; do
    convert "$work/$name.png" -crop "$([[ $name == main ]] && echo 800x80 || echo 800x300)+0+0" +repage -strip "$img/$name.png"
done
