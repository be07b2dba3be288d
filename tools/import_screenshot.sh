#!/usr/bin/env bash
# Imports a zip of boards (.obz) from the carer's menu on the real program
# under Xvfb at 1024x768: F10, "Importar quadros…", the file typed into the
# chooser. Screenshots: the chooser, the summary over the list that already
# shows the new category, and the new category's board.
#
#   tools/import_screenshot.sh [out-dir]   (default: /tmp/brindoma-import)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
out=${1:-/tmp/brindoma-import}
mkdir -p "$out"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
cp -r "$top/data/." "$work/"
lib="$top/data/Directorio Simbolos"
# A therapist's board: a root linking "A Terapeuta", whose words have a
# picture by path, one by data URI, one with none (a card), and an action.
python3 - "$work/terapia.obz" "$(convert "$lib/Corpo/mão.bmp" png:- | base64 -w0)" "$lib/Pessoas/médico.bmp" <<'PY'
import json, subprocess, sys, zipfile
out, hand, doctor = sys.argv[1], sys.argv[2], sys.argv[3]
doctor_png = subprocess.run(["convert", doctor, "png:-"], capture_output=True, check=True).stdout
root = {"format": "open-board-0.1", "id": "r", "name": "Terapia",
        "buttons": [{"id": 1, "label": "A Terapeuta", "load_board": {"id": "t", "path": "boards/t.obf"}}]}
board = {"format": "open-board-0.1", "id": "t", "name": "A Terapeuta", "locale": "pt-PT",
         "buttons": [{"id": 1, "label": "médico", "image_id": "d"},
                     {"id": 2, "label": "mão", "image_id": "h"},
                     {"id": 3, "label": "exercício"},
                     {"id": 4, "label": "limpar", "action": ":clear"}],
         "images": [{"id": "d", "path": "images/medico.png"},
                    {"id": "h", "data": "data:image/png;base64," + hand}],
         "grid": {"rows": 1, "columns": 4, "order": [[1, 2, 3, 4]]}}
manifest = {"format": "open-board-0.1", "root": "boards/r.obf",
            "paths": {"boards": {"r": "boards/r.obf", "t": "boards/t.obf"}, "images": {"d": "images/medico.png"}}}
with zipfile.ZipFile(out, "w") as z:
    z.writestr("manifest.json", json.dumps(manifest))
    z.writestr("boards/r.obf", json.dumps(root))
    z.writestr("boards/t.obf", json.dumps(board))
    z.writestr("images/medico.png", doctor_png)
PY
display=:${DISPLAY_NUMBER:-86}
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
log=$work/trace.log
(cd "$work" && QT_LOGGING_RULES="brindoma.trace.debug=true" exec "$top/build/src/brindoma") >"$log" 2>&1 &
app=$!
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
wait_pixel 44 8 255,0,0 10
# The system menu: Acerca, Configurar, Preferências, Telemóvel, Importar.
xdotool key F10; sleep 0.5; xdotool key Down Down Down Down Down Return; sleep 1.5
import -window root "$out/1-chooser.png"
xdotool type --delay 20 "$work/terapia.obz"; xdotool key Return
for _ in $(seq 100); do grep -q "quadros: " "$log" && break; sleep 0.1; done
sleep 1
import -window root "$out/2-summary.png"
xdotool key Return; sleep 0.5
# "Simbolos", then the first category: "A Terapeuta".
press_on "$log" Símbolos 20
press_on "$log" "A Terapeuta" 20
sleep 1.5
import -window root "$out/3-board.png"
grep "quadros: " "$log" | sed 's/^.*quadros: /summary: /'
echo "screenshots in $out"
