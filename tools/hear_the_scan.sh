#!/usr/bin/env bash
# The real program speaking through a sound server: a private PulseAudio
# with a null sink, Brindoma under Xvfb with auditory scanning and spoken
# choices on, and the sink's monitor recorded. Passes when the recording
# is loud enough in most seconds and the menu's names come about a step
# apart. Needs pulseaudio and pulseaudio-utils (tools/setup.sh installs
# them); says SKIP without them.
#
#   tools/hear_the_scan.sh [seconds]     (default 6)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-6}
work=$(mktemp -d)
source "$top/tools/private_pulse.sh"
cp -r "$top/data/." "$work/"
printf '[speech]\nscan=true\nchosen=true\n' > "$work/brindoma.ini"
display=:${DISPLAY_NUMBER:-93}
cleanup() {
  kill "${xvfb:-}" 2>/dev/null || true
  pulseaudio --kill 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_sound_server
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
timeout $((seconds + 1)) parec -d null.monitor --format=s16le --channels=1 --rate=22050 > "$work/heard.raw" &
recorder=$!
(cd "$work" && DISPLAY=$display QT_LOGGING_RULES="brindoma.trace.debug=true" \
  timeout "$seconds" "$top/build/src/brindoma") > "$work/trace.log" 2>&1 || true
wait "$recorder" || true
python3 - "$work/heard.raw" "$work/trace.log" <<'PY'
import array, math, re, sys
samples = array.array('h', open(sys.argv[1], 'rb').read())
rate = 22050
loud = 0
seconds = len(samples) // rate
for s in range(seconds):
    chunk = samples[s * rate:(s + 1) * rate]
    rms = math.sqrt(sum(x * x for x in chunk) / len(chunk))
    loud += rms > 300
    print(f"second {s}: rms {rms:.0f}")
said = [(float(m.group(1)), m.group(2)) for m in re.finditer(r"trace: ([0-9.]+) fala: (.*)", open(sys.argv[2], errors="replace").read())]
gaps = [round((b[0] - a[0]) * 1000) for a, b in zip(said, said[1:])]
print("said:", [w for _, w in said])
print("ms between names:", gaps)
ok = seconds >= 3 and loud >= seconds - 2 and len(said) >= 3 and all(900 <= g <= 1300 for g in gaps[1:])
print("PASS" if ok else "FAIL")
sys.exit(0 if ok else 1)
PY
