#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian, as a council's machine would get it, and tries it
# as a new user: the tool on a new folder, a save, the .zvk file type, the program started from
# the menu's command and from a double-click on a save (xdg-open), then the removal.
#   sudo tools/fresh_install_check.sh [PACKAGE.deb] [ROOT]
# PACKAGE defaults to the one ./zavok package made; ROOT (default /var/tmp/zavok-fresh-debian) is
# made once with debootstrap (minbase bookworm) and reused; each run installs the package anew.
# Needs root, debootstrap and the network to a Debian mirror.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deb=${1:-$(ls -t "$top"/build/zavok2010_*_amd64.deb 2>/dev/null | head -1)}
root=${2:-/var/tmp/zavok-fresh-debian}
[[ -f $deb ]] || { echo "no package: run ./zavok package first" >&2; exit 2; }
[[ $(id -u) == 0 ]] || { echo "run as root (it builds and enters a Debian root)" >&2; exit 2; }

if [[ ! -x $root/usr/bin/apt-get ]]; then
    command -v debootstrap >/dev/null || apt-get install -y -q debootstrap
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cleanup() { umount "$root/dev/pts" "$root/dev" "$root/proc" 2>/dev/null || true; }
trap cleanup EXIT
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/"
cp "$deb" "$root/root/zavok2010.deb"

inside() { chroot "$root" /bin/bash -c "$1"; }
as_clerk() { chroot "$root" su - clerk -c "$1"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

echo "== install"
inside 'export DEBIAN_FRONTEND=noninteractive; apt-get update -q >/dev/null &&
        apt-get install -y -q --reinstall /root/zavok2010.deb >/dev/null' || fail "apt install"
# What the check itself needs to look at windows (not the program's dependencies).
inside 'DEBIAN_FRONTEND=noninteractive apt-get install -y -q xvfb xauth xdotool >/dev/null' || fail "test tools"
inside 'id clerk >/dev/null 2>&1 || useradd -m clerk; rm -rf /home/clerk/* /home/clerk/.local /home/clerk/.config'

echo "== the tool"
as_clerk 'mkdir registru && zavok2010-cli init registru >/dev/null && zavok2010-cli check registru >/dev/null' ||
    fail "init/check"
as_clerk 'zavok2010-cli backup registru salvare.zvk && test -s salvare.zvk' || fail "backup"
[[ $(as_clerk 'xdg-mime query filetype salvare.zvk') == application/x-zavok2010-zvk ]] || fail ".zvk type"
[[ $(as_clerk 'xdg-mime query default application/x-zavok2010-zvk') == zavok2010*.desktop ]] ||
    fail ".zvk opener"

# window TITLE COMMAND: COMMAND shows a window named TITLE on a private screen within 30 s.
window() {
    as_clerk "xvfb-run -a sh -c '$2 >run.log 2>&1 & pid=\$!
        for i in \$(seq 1 60); do xdotool search --name \"$1\" >/dev/null 2>&1 && ok=1 && break; sleep 0.5; done
        kill \$pid 2>/dev/null; test -n \"\${ok:-}\"'" || { as_clerk 'cat run.log' >&2; fail "$2: no window \"$1\""; }
}
echo "== the program from the menu"
window "Zavok2010 Complet" zavok2010
[[ -d $root/home/clerk/.local/share/Zavok2010/Data ]] || fail "the data is not in the user's folder"
echo "== a double-click on a save"
window "Zavok2010 Complet" "xdg-open /home/clerk/salvare.zvk"

echo "== removal"
inside 'apt-get remove -y -q zavok2010 >/dev/null' || fail "apt remove"
[[ ! -e $root/usr/bin/zavok2010 ]] || fail "the program is still installed"
[[ -d $root/home/clerk/.local/share/Zavok2010/Data ]] || fail "the removal took the user's data"
echo "fresh install: ok"
