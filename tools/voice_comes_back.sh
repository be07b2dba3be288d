#!/usr/bin/env bash
# The sound server dies and comes back while the real program speaks: a
# private PulseAudio with a null sink is killed 4 s into the run and started
# again 3 s later. Passes when the voice is heard again within the voice's
# 10-s retry after the server is back (its recording has loud seconds
# there). Says SKIP without pulseaudio.
#
#   tools/voice_comes_back.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
source "$top/tools/private_pulse.sh"
cp -r "$top/data/." "$work/"
printf '[speech]\nscan=true\n' > "$work/brindoma.ini"
display=:${DISPLAY_NUMBER:-94}
cleanup() {
  kill "${xvfb:-}" "${program:-}" 2>/dev/null || true
  pulseaudio --kill 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_sound_server
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
(cd "$work" && DISPLAY=$display QT_LOGGING_RULES="brindoma.trace.debug=true" \
  exec timeout 30 "$top/build/src/brindoma") > "$work/trace.log" 2>&1 &
program=$!
sleep 4
pulseaudio --kill
echo "sound server stopped"
sleep 3
start_sound_server
echo "sound server started again"
timeout 14 parec -d null.monitor --format=s16le --channels=1 --rate=22050 > "$work/heard.raw" || true
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
python3 - "$work/heard.raw" "$work/trace.log" <<'PY'
import array, math, sys
samples = array.array('h', open(sys.argv[1], 'rb').read())
rate = 22050
loud = []
for s in range(len(samples) // rate):
    chunk = samples[s * rate:(s + 1) * rate]
    rms = math.sqrt(sum(x * x for x in chunk) / len(chunk))
    print(f"second {s} after the restart: rms {rms:.0f}")
    if rms > 300:
        loud.append(s)
told = [l.strip() for l in open(sys.argv[2], errors="replace") if "sem som" in l]
print("told:", told[:3])
ok = bool(loud) and loud[0] <= 11 and len(loud) >= 2
print("first heard", loud[0] if loud else None, "s after the restart")
print("PASS" if ok else "FAIL")
sys.exit(0 if ok else 1)
PY
