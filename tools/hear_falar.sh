#!/usr/bin/env bash
# "Falar" on the real program, heard: a private PulseAudio with a null sink,
# Brindoma under Xvfb with only "Falar" on (no names while scanning, none
# for chosen pictures), driven by right clicks as a user would: three
# pictures of "Necessidades", then "Falar". The sink's monitor is recorded,
# and the line must be heard once, as sound of a plausible length for three
# words, with silence before it.
#
#   tools/hear_falar.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
work=$(mktemp -d)
source "$top/tools/private_pulse.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: needs Xvfb and xdotool"; exit 0; }
cp -r "$top/data/." "$work/"
printf '[message]\nspeak_cell=true\n' > "$work/brindoma.ini"
export DISPLAY=:${DISPLAY_NUMBER:-97}
cleanup() {
  kill "${app:-}" "${recorder:-}" "${xvfb:-}" 2>/dev/null || true
  pulseaudio --kill 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_sound_server
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
log=$work/trace.log
(cd "$work" && QT_LOGGING_RULES="brindoma.trace.debug=true" exec "$top/build/src/brindoma") >"$log" 2>&1 &
app=$!
parec -d null.monitor --format=s16le --channels=1 --rate=22050 >"$work/heard.raw" &
recorder=$!
press_on "$log" "Símbolos"
press_on "$log" "Necessidades"
for word in ajuda dor frio; do press_on "$log" "$word"; done
press_on "$log" "Falar" 60
sleep 4
kill "$recorder" 2>/dev/null || true
wait "$recorder" 2>/dev/null || true
python3 - "$work/heard.raw" "$log" <<'PY'
import array, math, re, sys
samples = array.array('h', open(sys.argv[1], 'rb').read())
rate, window = 22050, 441  # 20 ms windows
loud = [i for i in range(len(samples) // window)
        if math.sqrt(sum(x * x for x in samples[i * window:(i + 1) * window]) / window) > 300]
trace = open(sys.argv[2], errors="replace").read()
said = re.findall(r"fala: (.*)", trace)
print("said:", said)
if not loud:
    print("FAIL: nothing was heard"); sys.exit(1)
heard_ms = len(loud) * 20
span_ms = (loud[-1] - loud[0] + 1) * 20
print(f"recorded {len(samples) / rate:.1f} s; loud {heard_ms} ms, from {loud[0] * 20} ms to {(loud[-1] + 1) * 20} ms")
ok = said == ["ajuda dor frio"] and 500 <= heard_ms and span_ms <= 4000 and loud[0] * 20 >= 2000
print("PASS" if ok else "FAIL")
sys.exit(0 if ok else 1)
PY
