#!/usr/bin/env bash
# Measures the phones' page on the real program: a press to the picture in a
# phone's page (p50 and p99 over 200 pictures) and the server's idle cost
# with one phone connected. The program runs in one network namespace under
# Xvfb, headless Chromium in another. Not part of CI; about four minutes.
#
#   bench/phone_latency.sh [presses]      (as root; default 200)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/src/brindoma
source "$top/tools/netns.sh"
netns_pair phone-bench 10.79.0
cp -r "$top/data/." "$work/"
printf '[phone]\nenabled=true\ncode=246810\n[scan]\nstep_ms=300\n' > "$work/brindoma.ini"
display=:$((40 + $$ % 20))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
(cd "$work" && DISPLAY=$display QT_LOGGING_RULES="brindoma.trace.debug=true" exec ip netns exec "$ns_a" "$bin") \
  >"$work/trace.log" 2>&1 &
program=$!
pids+=($program)
for _ in $(seq 50); do grep -q "página na porta" "$work/trace.log" && break; sleep 0.1; done
ip netns exec "$ns_b" /usr/bin/python3 "$top/bench/phone_latency.py" "http://10.79.0.1:31280/" 246810 "$display" \
  "$work/trace.log" "$program" "${1:-200}"
