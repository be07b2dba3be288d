#!/usr/bin/env bash
# Two computers on one network, for real: two network namespaces joined by a
# veth pair, a real Brindoma in each with its own Xvfb display and working
# directory, driven by right clicks (xdotool) when each screen shows the red
# frame on the wanted item, as a switch user would.
#
# A calls B; B's accept dialog shows A's contact picture, compared by pixels
# with the picture file; B accepts, A composes three pictures, a new line and a delete,
# B's receive area must equal A's compose area pixel for pixel; B hangs up,
# A shows "A Ligação Foi Terminada" and both areas clear.
#
#   tools/two_computers.sh [out-dir]      (as root; default /tmp/brindoma-two)
# Prints "SKIP: ..." and succeeds when this machine can't make namespaces.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
out=${1:-/tmp/brindoma-two}
bin=$top/build/src/brindoma
compare=$top/build/tools/compare_areas
skip() { echo "SKIP: two-computer test: $*"; exit 0; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "needs Xvfb and xdotool"
[ -x "$bin" ] && [ -x "$compare" ] || { echo "build first: $bin, $compare" >&2; exit 1; }
source "$top/tools/netns.sh"
netns_pair two-computers 10.77.0
started=$(date +%s)
suffix=$$

mkdir -p "$out"
# A profile store naming the other computer: name, address, picture.
store() {
  local picture=${3:-Null Image}
  printf '\x01\x00'; printf "\\x$(printf %02x $(( ${#1} + 6 + ${#2} + ${#picture} )))"
  printf '%s\xa7&\xa7%s$\xa3$%s' "$1" "$2" "$picture"
}
# The same contact twice: a selection of three entries steps through them in
# three seconds, so that two selections of different lengths are both on a
# contact for at least half a second every six, whatever their phases.
store_twice() {
  local one
  one=$(store "$@" | tail -c +3 | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
  printf '\x02\x00'; printf "$one"; printf "$one"
}
start_copy() {  # name display namespace peer-address [peer's picture]
  local dir=$work/$1
  mkdir -p "$dir"
  cp -r "$top/data/Directorio Simbolos" "$dir/"
  if [ "$1" = b ]; then store_twice "Outro" "$4" "${5:-}"; else store "Outro" "$4" "${5:-}"; fi > "$dir/con_data.cfg"
  Xvfb ":$2" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  (cd "$dir" && DISPLAY=":$2" exec ip netns exec "$3" "$bin") >"$work/$1.log" 2>&1 &
  pids+=($!)
}
da=$((90 + suffix % 40)); db=$((da + 1))
# B knows A by a picture of many colours kept beside its list, named
# relative to it, at the accept dialog's own size (nothing is scaled).
mkdir -p "$work/b"
convert -seed 7 -size 80x80 plasma:fractal -type TrueColor BMP3:"$work/b/outro.bmp"
convert "$work/b/outro.bmp" "$work/outro.png"
start_copy a "$da" "$ns_a" 10.77.0.2
start_copy b "$db" "$ns_b" 10.77.0.1 outro.bmp


on $da; menu_cell 0
on $db; menu_cell 0
echo "both programs are up"

# A: "Ligar", then the profile of B in the selection dialog.
# (B lists A twice: see the calls at once further down.)
on $da; menu_cell 1; click 1270 1010
pos=$(wait_window 336x371 5)
read -r sx sy <<<"$pos"
wait_pixel $((sx + 200)) $((sy + 80 + 10)) "$highlight" 10
click 1270 1010                       # over the main window: goes to the dialog
# B: the accept dialog shows A's picture; "Sim" once it is framed.
on $db; read -r bx by <<<"$(wait_window 287x262 10)"
wait_pixel $((bx + 14 + 40)) $((by + 44 + 40)) "$(convert "$work/outro.png" -crop 1x1+40+40 -depth 8 txt:- |
  sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p')" 5
import -window root "$out/b-asked.png"
"$compare" "$work/outro.png" 0 0 "$out/b-asked.png" $((bx + 14)) $((by + 44)) 80 80 ||
  { echo "B's accept dialog doesn't show A's picture" >&2; exit 1; }
echo "B's accept dialog shows the caller's picture"
wait_pixel $((bx + 42)) $((by + 160)) "$red" 5
click 1270 1010
# A: "A Ligação Foi Aceite" closes by itself.
on $da; wait_window 308x210 10 >/dev/null; gone_window 308x210 10
echo "call established"

# A: "Simbolos", the first category, three pictures, a new line, a delete.
# The core words' board has 48 cells: the frame comes back to "Nova linha"
# after a whole pass.
menu_cell 3; click 1270 1010
wait_pixel 200 $((105 + 66 + 10)) "$highlight" 10; click 1270 1010
for cell in 3 4 5; do board_cell "$cell"; click 1270 1010; done
for cell in 1 2; do board_cell "$cell" 70; click 1270 1010; done
sleep 1
on $da; import -window root "$out/a-composed.png"
on $db; import -window root "$out/b-received.png"
h=1024; w=1280
# Cursor cell 3 blinks on both sides; everything else must match. The
# receive area's last shown row lies under its frame's inner edge, so one row
# less is compared.
"$compare" "$out/a-composed.png" 303 2 "$out/b-received.png" 303 $((h / 2 + 2)) $((w - 307)) $((h / 2 - 6)) 3
[ "$(pixel $((303 + 10 + 30)) $((h / 2 + 2 + 7 + 30)))" != "150,255,150" ] || { echo "B's receive area is empty" >&2; exit 1; }

# B: "Desligar". A says the call ended, then both areas are clear.
# Then B calls A and A's computer vanishes mid-call: its network goes,
# its program is killed, its namespace deleted, and B, told nothing, must
# end the call by itself within 30 s.
on $db; menu_cell 2; click 1270 1010
on $da; wait_window 308x210 5 >/dev/null
import -window root "$out/a-ended.png"
gone_window 308x210 10
sleep 0.6
on $da; import -window root "$out/a-cleared.png"; a_cell=$(pixel $((303 + 10 + 30)) $((2 + 7 + 30)))
on $db; import -window root "$out/b-cleared.png"; b_cell=$(pixel $((303 + 10 + 30)) $((h / 2 + 2 + 7 + 30)))
[ "$a_cell" = "200,255,200" ] && [ "$b_cell" = "150,255,150" ] || { echo "areas not cleared: $a_cell $b_cell" >&2; exit 1; }

# Both choose each other at once: each opens "Ligar", and both press while
# each frames the other, within a few milliseconds. One call must come of
# it, with pictures going both ways.
now_ms() { date +%s%3N; }
on $da; board_cell 0 70; click 1270 1010                           # back to the list (after a whole pass)
wait_pixel 200 $((105 + 10)) "$highlight" 10; click 1270 1010      # "Voltar ao Menu"
on $da; menu_cell 1; click 1270 1010; ta=$(now_ms)
on $db; menu_cell 1; click 1270 1010; tb=$(now_ms)
# A's selection: cancel, B, cancel, ...; B's: cancel, A, A, cancel, ...; a
# step a second from the press that opened it.
at=$(python3 - "$ta" "$tb" "$(now_ms)" <<'PY'
import sys
ta, tb, now = map(int, sys.argv[1:])
a_on = lambda t: (t - ta) // 1000 >= 2 and (t - ta) // 1000 % 2 == 0
b_on = lambda t: (t - tb) // 1000 >= 2 and ((t - tb) // 1000 - 1) % 3 != 0
t = now + 300
while not all(a_on(u) and b_on(u) for u in range(t - 200, t + 201, 10)):
    t += 10
print(t)
PY
)
sleep "$(python3 -c "print(max(0, ($at - $(now_ms)) / 1000))")"
DISPLAY=":$da" xdotool mousemove 1270 1010 click 3 &
clicker=$!
DISPLAY=":$db" xdotool mousemove 1270 1010 click 3
wait "$clicker"
echo "both chose each other $(( $(now_ms) - at )) ms after the planned moment"
sleep 1.2
asked=0
for d in $da $db; do
  on $d
  if pos=$(wait_window 287x262 1 2>/dev/null); then
    read -r qx qy <<<"$pos"
    wait_pixel $((qx + 42)) $((qy + 160)) "$red" 5; click 1270 1010
    asked=$((asked + 1))
  fi
done
[ "$asked" -le 1 ] || { echo "both sides were asked about a call" >&2; exit 1; }
cards=0
for d in $da $db; do on $d; wait_window 308x210 2 >/dev/null 2>&1 && cards=$((cards + 1)); done
[ "$cards" -eq 1 ] || { echo "calling at once: $cards \"accepted\" cards, not one" >&2; exit 1; }
for d in $da $db; do on $d; gone_window 308x210 10; done
for d in $da $db; do
  on $d; menu_cell 3; click 1270 1010
  wait_pixel 200 $((105 + 66 + 10)) "$highlight" 10; click 1270 1010
  board_cell 3; click 1270 1010
done
sleep 1
for d in $da $db; do
  on $d
  [ "$(pixel $((303 + 10 + 30)) $((h / 2 + 2 + 7 + 30)))" != "150,255,150" ] ||
    { echo "calling at once: no picture arrived on :$d" >&2; exit 1; }
done
import -window root "$out/b-called-at-once.png"
echo "calling at once: one call, pictures both ways"
# B ends it from its menu: back from the board, back from the list.
on $db; board_cell 0 70; click 1270 1010
wait_pixel 200 $((105 + 10)) "$highlight" 10; click 1270 1010
menu_cell 2; click 1270 1010
on $da; wait_window 308x210 5 >/dev/null; gone_window 308x210 10

on $db; menu_cell 1; click 1270 1010
read -r sx sy <<<"$(wait_window 336x371 5)"
wait_pixel $((sx + 200)) $((sy + 80 + 10)) "$highlight" 10
click 1270 1010
on $da; wait_window 287x262 10 >/dev/null
click 1270 1010
on $db; wait_window 308x210 10 >/dev/null; gone_window 308x210 10
echo "second call established"
vanished=$(date +%s)
ip -n "$ns_a" link set "xa$suffix" down
kill -9 "${pids[1]}"
ip netns del "$ns_a"
on $db; wait_window 308x210 35 >/dev/null
took=$(( $(date +%s) - vanished ))
import -window root "$out/b-partner-vanished.png"
[ "$took" -le 30 ] || { echo "B found its vanished partner only after $took s" >&2; exit 1; }
echo "B ended the call with its vanished partner after $took s"
echo "PASS: two-computer call in $(( $(date +%s) - started )) s; screenshots in $out"
