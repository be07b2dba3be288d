#!/usr/bin/env bash
# Runs Brindoma on the bundled library under Xvfb at 1280x1024 and takes
# screenshots as a person would see the screen: the menu strip with the
# category list, the category list being scanned (two shots a second apart),
# and an opened category's board. The switch is a right click given with
# xdotool when the screen shows the red frame on the wanted item.
#
#   tools/screenshots.sh [out-dir]      (default: /tmp/brindoma-shots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
out=${1:-/tmp/brindoma-shots}
display=:${DISPLAY_NUMBER:-77}
mkdir -p "$out"
work=$(mktemp -d)
cp -r "$top/data/." "$work/"
# Three people to call, one of them with a picture of her own. The store
# holds Windows-1252 text with a byte count before each record.
record() {
  local r
  r=$(printf '%s\xa7&\xa7%s$\xa3$%s' "$(iconv -t CP1252 <<<"$1")" "$2" "$(iconv -t CP1252 <<<"$3")")
  LC_ALL=C printf "\\x$(LC_ALL=C printf %02x ${#r})"
  printf '%s' "$r"
}
export LC_ALL=C.UTF-8
# Loopback addresses only: this program runs on the machine's own network.
{ printf '\x03\x00'; record "Avó Maria" 127.0.0.2 "Directorio Simbolos/Pessoas/avó.bmp"
  record "Escola" 127.0.0.3 "Null Image"; record "Pai" 127.0.0.4 "Null Image"; } > "$work/con_data.cfg"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display
(cd "$work" && exec "$top/build/src/brindoma") >/dev/null 2>&1 &
app=$!

red=255,0,0
highlight=0,0,128
wait_pixel 44 8 "$red" 10                      # the first paint frames "Sair"
import -window root "$out/1-menu.png"
wait_pixel $((71 * 3 + 44)) 8 "$red" 10        # "Simbolos" framed
xdotool mousemove 700 300 click 3
wait_pixel 200 $((105 + 10)) "$highlight" 10   # "Voltar ao Menu" selected
import -window root "$out/2-list-a.png"
wait_pixel 200 $((105 + 66 + 10)) "$highlight" 10  # the first category
import -window root "$out/3-list-b.png"
xdotool mousemove 700 300 click 3
wait_pixel 7 $((105 + 6 + 30)) "$red" 10       # the board, its back cell framed
sleep 1.2
import -window root "$out/4-board.png"
# Two more categories, to read the words on their pictures: back to the
# list, then the third and fifth categories. The list scrolls as it scans,
# so the framed row shows second from the top once the first category is
# reached; a click half a step into the wanted row's step chooses it.
for row in 3 5; do
  wait_pixel 42 $((105 + 6)) "$red" 25; xdotool mousemove 700 300 click 3
  wait_pixel 75 $((105 + 66 + 10)) "$highlight" 30
  sleep "$(( row - 1 )).5"; xdotool mousemove 700 300 click 3
  wait_pixel 7 $((105 + 6 + 30)) "$red" 10
  sleep 1.2
  import -window root "$out/4-board-$row.png"
done
# Back to the menu, then "Ligar": the selection of whom to call.
wait_pixel 42 $((105 + 6)) "$red" 25; xdotool mousemove 700 300 click 3
wait_pixel 200 $((105 + 10)) "$highlight" 10; xdotool mousemove 700 300 click 3
wait_pixel $((71 + 44)) 8 "$red" 10; xdotool mousemove 700 300 click 3
sleep 3.3
import -window root "$out/5-call-selection.png"
# Escape leaves the selection without calling anyone; then the window's
# own close command ends the program.
xdotool key Escape
sleep 0.5
# The carer's editor, from the keyboard: F10, then "Configurar".
xdotool key F10; sleep 0.5; xdotool key Down Down Return
sleep 1
import -window root "$out/6-editor.png"
xdotool key Escape
sleep 0.5
# The carer's preferences, the entry after "Configurar".
xdotool key F10; sleep 0.5; xdotool key Down Down Down Return
sleep 1
import -window root "$out/7-preferences.png"
xdotool key Escape
sleep 0.5
xdotool search --name Tamsorel getwindowgeometry | sed 's/^/main window: /'
"$top/build/tools/close_window" Tamsorel
for _ in $(seq 30); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "the close command did not end the program" >&2; exit 1; fi
echo "the close command ended the program"
echo "screenshots in $out"
