#!/usr/bin/env bash
# What a family reads and sees, on the real program under Xvfb at 1024x768
# and 1280x800, with the household's first brindoma.ini (as brindoma-launch
# writes it):
#   call-SIZE.png         A in a call with B, B's name and picture beside the messages
#                         (two network namespaces; skipped when not root)
#   resting-SIZE.png      a resting scan
#   recentes-SIZE.png     "Recentes"
#   conversa-SIZE.png     "Conversa", the last call's partner's lines
#   configurar-SIZE.png   "Configurar" with a JPEG contact picture
#   chooser-SIZE.png      the picture chooser it opens
#   about-SIZE.png        the About box
# Then the contrast of the menu's words and of the words on pictures,
# measured from the screenshots' pixels (tools/measure_contrast.py).
#
#   tools/family_screenshots.sh [out-dir]   (default: /tmp/brindoma-family)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
out=${1:-/tmp/brindoma-family}
bin=$top/build/src/brindoma
mkdir -p "$out"
export LC_ALL=C.UTF-8
lib="$top/data/Directorio Simbolos"
household=$(sed -n "s/.*printf '\(\[safety\][^']*\)'.*/\1/p" "$top/packaging/brindoma-launch")

# A profile store: a count, then records of name, address and picture in
# Windows-1252, each after its length.
record() {
  local r
  r=$(printf '%s\xa7&\xa7%s$\xa3$%s' "$(iconv -t CP1252 <<<"$1")" "$2" "$(iconv -t CP1252 <<<"$3")")
  LC_ALL=C printf "\\x$(LC_ALL=C printf %02x ${#r})"
  printf '%s' "$r"
}
# A working directory: the library, the household's preferences (plus
# $extra), and the list naming "Avó Maria" at $2 with a photo-like JPEG.
workdir() {
  local dir=$1 peer=$2 extra=${3:-}
  mkdir -p "$dir"
  cp -r "$lib" "$dir/"
  printf "$household$extra" > "$dir/brindoma.ini"
  convert "$lib/Pessoas/avó.bmp" -resize 240x240 -quality 90 "$dir/avo.jpg"
  { printf '\x01\x00'; record "Avó Maria" "$peer" "avo.jpg"; } > "$dir/con_data.cfg"
}
# A line of conversa.txt: who, then each word with its picture as PNG.
conversation_line() {
  local who=$1; shift
  printf '%s' "$who"
  for path in "$@"; do
    local word; word=$(basename "$path" .bmp | sed -E 's/^[0-9]+[ _.-]+//')
    printf '\t%s\t%s' "$word" "$(convert "$lib/$path" png:- | base64 -w0)"
  done
  printf '\n'
}

shots_on_one_computer() {  # size display
  local size=$1 display=$2 dir; dir=$(mktemp -d)
  workdir "$dir" 127.0.0.2 '[scan]\nmethod=linear\nrest_after=2\n'
  printf 'Directorio Simbolos/0 Essenciais/01 quero.bmp\tDirectorio Simbolos/Bebidas/água.bmp\n' > "$dir/recentes.txt"
  printf 'Directorio Simbolos/1 Necessidades/06 sede.bmp\n' >> "$dir/recentes.txt"
  { printf 'com\tAvó Maria\n'
    conversation_line outro "Pessoas/avó.bmp" "0 Essenciais/01 quero.bmp" "Lazer/cartas.bmp"
    conversation_line eu "1 Necessidades/15 eu.bmp" "0 Essenciais/01 quero.bmp"
    conversation_line outro "Sentimentos/contente.bmp" "Tempo/manhã.bmp"; } > "$dir/conversa.txt"
  local log; log=$(mktemp)
  Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  sleep 1
  export DISPLAY=":$display"
  (cd "$dir" && QT_LOGGING_RULES="brindoma.trace.debug=true" exec "$bin") >"$log" 2>&1 &
  local app=$!
  # The home grid: "Voltar ao Menu", "Recentes", "Conversa", then the categories.
  press_on "$log" Símbolos 20
  press_on "$log" Recentes 20
  sleep 1.5; import -window root "$out/recentes-$size.png"
  press_on "$log" Voltar 60
  press_on "$log" Conversa 20
  sleep 1.5; import -window root "$out/conversa-$size.png"
  press_on "$log" Voltar 60
  # A whole pass over the home grid with no press: the scan rests.
  for _ in $(seq 900); do grep -q "a descansar" "$log" && break; sleep 0.1; done
  sleep 0.5; import -window root "$out/resting-$size.png"
  xdotool key F10; sleep 0.5; xdotool key Down Return; sleep 1
  import -window root "$out/about-$size.png"
  xdotool key Escape; sleep 0.5
  xdotool key F10; sleep 0.5; xdotool key Down Down Return
  read -r cx cy <<<"$(wait_window 375x336 5)"
  # The first person is selected: her photo shows.
  sleep 1; import -window root "$out/configurar-$size.png"
  xdotool mousemove $((cx + 299)) $((cy + 133)) click 1; sleep 1.5
  import -window root "$out/chooser-$size.png"
  xdotool key Escape; sleep 0.5; xdotool key Escape; sleep 0.5
  kill $app $xvfb 2>/dev/null || true
  wait $app $xvfb 2>/dev/null || true
  rm -rf "$dir" "$log"
}

shots_in_a_call() {  # size display
  local size=$1 da=$2 db=$(($2 + 1))
  ( source "$top/tools/netns.sh"
    netns_pair family 10.78.0
    workdir "$work/a" 10.78.0.2 '[scan]\nmethod=linear\n'
    workdir "$work/b" 10.78.0.1 '[scan]\nmethod=linear\n'
    for side in a b; do
      local display=$da ns=$ns_a
      [ $side = b ] && display=$db && ns=$ns_b
      Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
      pids+=($!)
      sleep 1
      (cd "$work/$side" && QT_LOGGING_RULES="brindoma.trace.debug=true" DISPLAY=":$display" \
        exec ip netns exec "$ns" "$bin") >"$work/$side.log" 2>&1 &
      pids+=($!)
    done
    # A: "Ligar", then "Avó Maria" in the selection; B answers "Sim".
    on $da; menu_cell 1; click 900 300
    read -r sx sy <<<"$(wait_window 336x371 5)"
    wait_pixel $((sx + 200)) $((sy + 80 + 10)) "$highlight" 10; click 900 300
    on $db; read -r bx by <<<"$(wait_window 287x262 10)"
    wait_pixel $((bx + 42)) $((by + 160)) "$red" 10; click 900 300
    on $da; wait_window 308x210 10 >/dev/null; gone_window 308x210 10
    # B says something: its first category's first two pictures.
    on $db; sleep 5; press_on "$work/b.log" Símbolos 20
    press_on "$work/b.log" Essenciais 20
    press_on "$work/b.log" quero 60
    press_on "$work/b.log" "Nova linha" 60
    on $da; sleep 1; import -window root "$out/call-$size.png" )
}

shots_on_one_computer 1024x768 81
shots_on_one_computer 1280x800 82
if [ "$(id -u)" -eq 0 ]; then
  shots_in_a_call 1024x768 83
  shots_in_a_call 1280x800 85
else
  echo "SKIP: the call's screenshots need root for network namespaces"
fi
python3 "$top/tools/measure_contrast.py" "$out"/*.png
echo "screenshots in $out"
