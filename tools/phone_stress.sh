#!/usr/bin/env bash
# Strangers against the real program's page for phones (tools/phone_stress.py):
# the program in one network namespace under Xvfb, limited to 1,024 open
# files, with [phone] on and a category of 30 photos of 4096 x 3072; the
# family's phones and 40 strangers' addresses in another. With a build under
# AddressSanitizer (BIN=build-asan/src/brindoma) any fault it finds fails it.
#
#   tools/phone_stress.sh [out-dir]      (as root)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/brindoma-stress}
bin=${BIN:-$top/build/src/brindoma}
skip() { echo "SKIP: phone stress test: $*"; exit 0; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "needs Xvfb and xdotool"
command -v convert >/dev/null || skip "needs ImageMagick"
[ -x "$bin" ] || { echo "build first: $bin" >&2; exit 1; }
source "$top/tools/netns.sh"
netns_pair phone-stress 10.79.0
mkdir -p "$out"
dev=$(ip -n "$ns_b" -o link show | awk -F': ' '/xb/ {print $2}' | cut -d@ -f1)
strangers=()
for i in $(seq 10 49); do
  ip -n "$ns_b" addr add "10.79.0.$i/24" dev "$dev"
  strangers+=("10.79.0.$i")
done
ip -n "$ns_b" addr add 10.79.0.3/24 dev "$dev"
cp -r "$top/data/." "$work/"
printf '[phone]\nenabled=true\ncode=246810\n' > "$work/brindoma.ini"
# Thirty photos as large as a phone camera's: one drawn, the rest links to it
# (each is its own picture to the program, and the disk holds one).
photos="$work/Directorio Simbolos/Fotos"
mkdir -p "$photos"
convert -size 4096x3072 plasma:fractal -seed 7 "PNG24:$photos/foto 01.png"
for i in $(seq -w 2 30); do ln "$photos/foto 01.png" "$photos/foto $i.png"; done
display=:$((40 + $$ % 20))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
(cd "$work" && ulimit -n 1024 && DISPLAY=$display QT_LOGGING_RULES="brindoma.trace.debug=true" \
  ASAN_OPTIONS=detect_leaks=0 exec ip netns exec "$ns_a" "$bin") >"$work/trace.log" 2>&1 &
program=$!
pids+=($program)
for _ in $(seq 100); do grep -q "biblioteca lida" "$work/trace.log" && break; sleep 0.1; done
grep -q "biblioteca lida" "$work/trace.log" || { tail "$work/trace.log"; echo "FAIL: no page" >&2; exit 1; }
status=0
ip netns exec "$ns_b" /usr/bin/python3 "$top/tools/phone_stress.py" 10.79.0.1 246810 "$display" "$work/trace.log" \
  10.79.0.2 10.79.0.3 -- "${strangers[@]}" || status=$?
cp "$work/trace.log" "$out/trace.log"
if ! kill -0 "$program" 2>/dev/null; then echo "FAIL: the program is gone"; status=1; fi
if grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/trace.log"; then
  grep -A20 "ERROR: AddressSanitizer\|runtime error:" "$work/trace.log" | head -40
  echo "FAIL: the sanitizer found a fault"
  status=1
fi
exit $status
