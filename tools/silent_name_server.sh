#!/usr/bin/env bash
# A contact stored by host name while the name server doesn't answer: the
# real program, in a network namespace whose resolver points at an address
# nobody has, calls "casa-nenhuma". The menu must go on stepping during the
# lookup, and "Não Foi Possivel Estabelecer Ligação" must come within the
# lookup's bound (5 s) plus a step. Prints how long each took.
#
#   tools/silent_name_server.sh [out-dir]   (as root; default /tmp/brindoma-silent-dns)
# Prints "SKIP: ..." and succeeds when this machine can't make namespaces.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
out=${1:-/tmp/brindoma-silent-dns}
bin=$top/build/src/brindoma
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: needs Xvfb and xdotool"; exit 0; }
[ -x "$bin" ] || { echo "build first: $bin" >&2; exit 1; }
source "$top/tools/netns.sh"
netns_pair silent-dns 10.78.0
# `ip netns exec` puts /etc/netns/<namespace>/resolv.conf in place of the
# machine's own. The name server's address is routed to the other
# namespace, which forwards nothing and drops it without a word: a server
# that never answers, not one that is refused or unreachable at once.
mkdir -p "/etc/netns/$ns_a"
trap 'netns_cleanup; rm -rf "/etc/netns/$ns_a"' EXIT
ip -n "$ns_a" route add 10.79.0.0/24 via 10.78.0.2
ip netns exec "$ns_b" sysctl -qw net.ipv4.ip_forward=0
echo "nameserver 10.79.0.9" > "/etc/netns/$ns_a/resolv.conf"
mkdir -p "$out" "$work/a"
name=casa-nenhuma
printf '\x01\x00'"\\x$(printf %02x $(( 3 + 6 + ${#name} + 10 )))"'Avo\xa7&\xa7%s$\xa3$Null Image' "$name" \
  > "$work/a/con_data.cfg"
cp -r "$top/data/Directorio Simbolos" "$work/a/"
display=$((140 + $$ % 40))
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=":$display"
(cd "$work/a" && exec ip netns exec "$ns_a" "$bin") >"$work/a.log" 2>&1 &
pids+=($!)
red=255,0,0
menu_cell() { wait_pixel $((71 * $1 + 44)) 8 "$red" "${2:-10}"; }
menu_cell 0
menu_cell 1; xdotool mousemove 1270 1010 click 3
read -r sx sy <<<"$(wait_window 336x371 5)"
wait_pixel $((sx + 200)) $((sy + 80 + 10)) 0,0,128 10
xdotool click 3
chosen=$(date +%s%N)
# The scan goes on: the frame reaches the next two cells, a step apart.
menu_cell 2 3; stepped_2=$(date +%s%N)
menu_cell 3 3; stepped_3=$(date +%s%N)
wait_window 308x210 10 >/dev/null
told=$(date +%s%N)
import -window root "$out/told.png"
ms() { echo $(( ($1 - chosen) / 1000000 )); }
echo "after the choice: menu stepped at $(ms "$stepped_2") and $(ms "$stepped_3") ms; told at $(ms "$told") ms"
[ "$(ms "$told")" -le 6500 ] || { echo "told too late" >&2; exit 1; }
echo "PASS: no freeze while the name server is silent; screenshot in $out"
