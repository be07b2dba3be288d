#!/usr/bin/env bash
# Screenshots of the look each [view] and [scan] option gives, on the
# bundled library under Xvfb: the menu, then an opened category's board
# with something in the message. One run per option set:
#
#   tools/option_screenshots.sh [out-dir]    (default: /tmp/brindoma-options)
#
# cell-128 on 1920x1080, cell-96 on 1280x1024, rows (method=rows, the row
# frame) and high (frame=high) on 1280x1024.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
out=${1:-/tmp/brindoma-options}
mkdir -p "$out"
export LC_ALL=C.UTF-8
display_number=${DISPLAY_NUMBER:-79}

shoot() {  # name screen cell ini-text
  local name=$1 screen=$2 cell=$3 ini=$4
  local work; work=$(mktemp -d)
  cp -r "$top/data/." "$work/"
  printf '%b' "$ini" > "$work/brindoma.ini"
  local display=:$display_number
  display_number=$((display_number + 1))
  local xvfb app
  start_on_xvfb "$display" "$screen" "$work"
  local pitch=$((cell + 7))
  local frame=255,0,0
  [[ $ini == *high* ]] && frame=0,0,0
  local frame_y=8; [[ $ini == *high* ]] && frame_y=$((8 - 4))
  # "Símbolos" framed: the menu, then into the list and its first category.
  wait_pixel $((pitch * 3 + 9 + cell / 2)) $frame_y "$frame" 15
  import -window root "$out/$name-menu.png"
  xdotool mousemove 900 300 click 3
  sleep 3.5   # the list frames "Voltar ao Menu", then the first category
  xdotool mousemove 900 300 click 3
  sleep 3.5   # the board scans a few steps (rows: the fourth row framed)
  import -window root "$out/$name-scanning.png"
  xdotool mousemove 900 300 click 3
  sleep 2.2
  import -window root "$out/$name-board.png"
  kill $app $xvfb 2>/dev/null || true
  wait $app $xvfb 2>/dev/null || true
  rm -rf "$work"
  echo "$out/$name-menu.png $out/$name-board.png"
}

shoot cell-128 1920x1080 128 '[view]\ncell=128\n'
shoot cell-96 1280x1024 96 '[view]\ncell=96\n'
shoot rows 1280x1024 64 '[scan]\nmethod=rows\n'
shoot high 1280x1024 64 '[view]\nframe=high\n'
