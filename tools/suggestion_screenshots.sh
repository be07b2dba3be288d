#!/usr/bin/env bash
# Screenshots of the home grid and of a board headed by its row of
# suggestions, on the bundled library under Xvfb, at 64 and 128 pixels:
#
#   tools/suggestion_screenshots.sh [out-dir]   (default: /tmp/brindoma-suggestions)
#
# Scanned cell by cell so that the presses can be timed: "Símbolos" opens
# the grid, a press on the second suggestion adds it to the message, and
# one on the grid's first category opens its board.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
out=${1:-/tmp/brindoma-suggestions}
mkdir -p "$out"
export LC_ALL=C.UTF-8
display_number=${DISPLAY_NUMBER:-89}

shoot() {  # name screen cell
  local name=$1 screen=$2 cell=$3
  local work; work=$(mktemp -d)
  cp -r "$top/data/." "$work/"
  printf '[view]\ncell=%s\n[message]\nspeak_cell=true\n[scan]\nhome=grid\nafter_choice=first\n[predict]\ncells=4\n' "$cell" \
    > "$work/brindoma.ini"
  local display=:$display_number
  display_number=$((display_number + 1))
  local xvfb app
  start_on_xvfb "$display" "$screen" "$work"
  local pitch=$((cell + 7))
  wait_pixel $((pitch * 3 + 9 + cell / 2)) 8 255,0,0 15   # "Símbolos" framed
  xdotool mousemove 900 300 click 3
  sleep 1.5   # the grid: its first suggestion, then the second
  xdotool mousemove 900 300 click 3
  sleep 0.8
  import -window root "$out/$name-home-grid.png"
  sleep 4.9   # from the first cell again: four suggestions, "Voltar ao Menu", the first category
  xdotool mousemove 900 300 click 3
  sleep 2.5
  import -window root "$out/$name-board.png"
  kill $app $xvfb 2>/dev/null || true
  wait $app $xvfb 2>/dev/null || true
  rm -rf "$work"
  echo "$out/$name-home-grid.png $out/$name-board.png"
}

shoot cell-64 1024x768 64
shoot cell-128 1920x1080 128
