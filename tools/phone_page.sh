#!/usr/bin/env bash
# The phones' page in a real browser against the real program: Brindoma in
# one network namespace under Xvfb with [phone] on, headless Chromium in
# another (a phone on the same home network), driven by tools/phone_page.py.
# Screenshots of the page at 390x844 and of the program go to the out-dir.
#
#   tools/phone_page.sh [out-dir]      (as root; default /tmp/brindoma-phone)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/brindoma-phone}
bin=$top/build/src/brindoma
skip() { echo "SKIP: phone page test: $*"; exit 0; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "needs Xvfb and xdotool"
command -v chromium >/dev/null && command -v chromedriver >/dev/null || skip "needs chromium and chromium-driver"
/usr/bin/python3 -c "import selenium" 2>/dev/null || skip "needs python3-selenium"
[ -x "$bin" ] || { echo "build first: $bin" >&2; exit 1; }
source "$top/tools/netns.sh"
netns_pair phone-page 10.78.0
mkdir -p "$out"
rm -f "$out"/*.png
cp -r "$top/data/." "$work/"
printf '[phone]\nenabled=true\ncode=246810\n' > "$work/brindoma.ini"
display=:$((60 + $$ % 20))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
(cd "$work" && DISPLAY=$display QT_LOGGING_RULES="brindoma.trace.debug=true" exec ip netns exec "$ns_a" "$bin") \
  >"$work/trace.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -q "página na porta" "$work/trace.log" && break; sleep 0.1; done
grep -q "página na porta" "$work/trace.log" || { cat "$work/trace.log"; echo "FAIL: no page" >&2; exit 1; }
ip netns exec "$ns_b" /usr/bin/python3 "$top/tools/phone_page.py" "http://10.78.0.1:31280/" 246810 "$display" \
  "$work/trace.log" "$work/Directorio Simbolos" "$out"
