#!/usr/bin/env bash
# The real program under Xvfb: the CPU it takes while scanning, idle, for 60
# seconds (target: 1% of one core), and its peak resident memory with a
# category of 500 pictures open (target: 60 MB).
#
#   bench/idle_and_memory.sh [build-dir]     (default: build-release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
bin=${1:-$top/build-release}/src/brindoma
display=:${DISPLAY_NUMBER:-83}
work=$(mktemp -d)
mkdir -p "$work/Directorio Simbolos/grande"
for i in $(seq -w 1 500); do cp "$top/data/Directorio Simbolos/Comida/pão.bmp" "$work/Directorio Simbolos/grande/p$i.bmp"; done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display
(cd "$work" && exec "$bin") >/dev/null 2>&1 &
app=$!
wait_pixel 44 8 255,0,0 10
sleep 5  # past start-up's one-time work: fonts, pictures, caches
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 60
after=$(ticks)
echo "idle: $(echo "scale=2; 100 * ($after - $before) / $hz / 60" | bc)% of one core over 60 s (target 1%)"
# Open the category of 500 pictures with two right clicks.
wait_pixel $((71 * 3 + 44)) 8 255,0,0 10; xdotool mousemove 700 300 click 3
wait_pixel 200 $((105 + 66 + 10)) 0,0,128 10; xdotool mousemove 700 300 click 3
wait_pixel 42 $((105 + 6)) 255,0,0 10
sleep 3
echo "peak resident memory with 500 pictures open: $(awk '/VmHWM/ {printf "%.1f MB", $2 / 1024}' "/proc/$app/status") (target 60 MB)"
