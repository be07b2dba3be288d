#!/usr/bin/env bash
# Installs the .deb that CPack made into a clean Debian 12 root (made with
# debootstrap when none is given) and starts Brindoma there under Xvfb, as a
# new user's first start: the launcher makes ~/Brindoma from the bundled
# library, and the main window must show its first frame on "Sair".
#
#   tools/check_package.sh path/to/brindoma_1.0_amd64.deb [debian-12-root]   (as root)
set -euo pipefail
deb=$(readlink -f "$1")
# Debian's own checker first: no errors, no warnings.
command -v lintian >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian >/dev/null
report=$(lintian --allow-root "$deb" || true)
if grep -qE '^[EW]: ' <<<"$report"; then echo "$report"; echo "FAIL: lintian" >&2; exit 1; fi
root=${2:-}
if [ -z "$root" ]; then
  root=$(mktemp -d)
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
fi
cp "$deb" "$root/tmp/brindoma.deb"
mount --bind /proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
chroot "$root" /bin/sh -ec '
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq /tmp/brindoma.deb xvfb imagemagick >/dev/null
  Xvfb :5 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 2
  HOME=/tmp/user DISPLAY=:5 brindoma-launch >/tmp/brindoma.log 2>&1 &
  program=$!  # the launcher ends by becoming the program
  sleep 4
  # The scan frame comes back to "Sair" every four steps: look for it there.
  for try in 1 2 3 4 5 6 7 8 9 10 11 12; do
    pixel=$(DISPLAY=:5 import -window root -crop 1x1+44+8 -depth 8 txt:- | tail -1)
    case "$pixel" in *"(255,0,0)"*) break ;; esac
    sleep 0.5
  done
  DISPLAY=:5 import -window root /tmp/first-start.png
  ls "/tmp/user/Brindoma/Directorio Simbolos" | head -3
  grep -q "speak_cell=true" /tmp/user/Brindoma/brindoma.ini || { echo "FAIL: no first-start brindoma.ini"; exit 1; }
  # The chroot shares the network of the machine: a program left running would
  # keep the control port for everything started after it.
  kill "$program" "$xvfb" 2>/dev/null || true
  wait "$program" "$xvfb" 2>/dev/null || true
  echo "$pixel" | grep -q "(255,0,0)" && echo "PASS: the installed program shows its menu strip with Sair framed"
'
cp "$root/tmp/first-start.png" /tmp/package-first-start.png 2>/dev/null || true
