#!/usr/bin/env bash
# Screenshots of "Falar" and "Recentes" on the bundled library under Xvfb,
# at 64-pixel cells (1280x1024) and 128-pixel cells (1920x1080): "Recentes"
# open with three messages said before, the compose area after one of them
# is chosen, and a category's board with "Falar" after "Apagar".
#
#   tools/talk_screenshots.sh [out-dir]    (default: /tmp/brindoma-talk)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
out=${1:-/tmp/brindoma-talk}
mkdir -p "$out"
export LC_ALL=C.UTF-8
display_number=${DISPLAY_NUMBER:-83}
lib="Directorio Simbolos"

shoot() {  # name screen cell
  local name=$1 screen=$2 cell=$3
  local work; work=$(mktemp -d)
  cp -r "$top/data/." "$work/"
  printf '[view]\ncell=%s\n[message]\nspeak_cell=true\nrecent=20\n' "$cell" > "$work/brindoma.ini"
  printf '%s\t%s\t%s\n%s\t%s\n%s\t%s\t%s\t%s\t%s\n' \
    "$lib/Ações/beber.bmp" "$lib/Bebidas/$(ls "$work/$lib/Bebidas" | head -1)" "$lib/1 Necessidades/01 sim.bmp" \
    "$lib/1 Necessidades/05 casa de banho.bmp" "$lib/1 Necessidades/03 ajuda.bmp" \
    "$lib/Pessoas/avó.bmp" "$lib/Ações/abraçar.bmp" "$lib/Comida/bolo.bmp" "$lib/Comida/banana.bmp" \
    "$lib/Comida/chocolate.bmp" > "$work/recentes.txt"
  local display=:$display_number
  display_number=$((display_number + 1))
  Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  sleep 1
  local log=$work/trace.log
  (cd "$work" && DISPLAY=$display QT_LOGGING_RULES="brindoma.trace.debug=true" exec "$top/build/src/brindoma") >"$log" 2>&1 &
  local app=$!
  export DISPLAY=$display
  press_on "$log" "Símbolos"
  press_on "$log" "Recentes"
  sleep 1.5
  import -window root "$out/$name-recentes.png"
  press_on "$log" "avó abraçar bolo banana chocolate"
  sleep 0.5
  import -window root "$out/$name-chosen.png"
  press_on "$log" "Voltar"
  press_on "$log" "Comida"
  press_on "$log" "Falar"
  sleep 0.3
  import -window root "$out/$name-falar.png"
  kill $app $xvfb 2>/dev/null || true
  wait $app $xvfb 2>/dev/null || true
  grep -q "fala: avó abraçar bolo banana chocolate" "$log" || { echo "FAIL: the chosen message was not said" >&2; exit 1; }
  rm -rf "$work"
  echo "$out/$name-recentes.png $out/$name-chosen.png $out/$name-falar.png"
}

shoot cell-64 1280x1024 64
shoot cell-128 1920x1080 128
