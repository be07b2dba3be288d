#!/usr/bin/env bash
# End-to-end latency between two real programs on two network namespaces
# joined by a veth pair: from the switch selection of a picture cell on A to
# B's receive area updated, over 500 pictures, against the veth round trip
# measured in the same run. Targets: p50 at most 2 x round trip + 1 ms, p99 at
# most 10 ms. Both programs trace with microsecond timestamps of the shared
# monotonic clock.
#
#   bench/latency.sh [build-dir]      (as root; default build-release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-release}
source "$top/tools/xshot.sh"
source "$top/tools/netns.sh"
netns_pair latency 10.80.0
suffix=$$
export QT_LOGGING_RULES="brindoma.trace.debug=true"
export QT_MESSAGE_PATTERN="%{message}"
start_copy() {  # name display namespace peer-address
  local dir=$work/$1
  mkdir -p "$dir/Directorio Simbolos/grande"
  for i in $(seq -w 1 520); do cp "$top/data/Directorio Simbolos/Comida/pão.bmp" "$dir/Directorio Simbolos/grande/p$i.bmp"; done
  local r; r=$(printf 'Outro\xa7&\xa7%s$\xa3$Null Image' "$4")
  { printf '\x01\x00'; printf "\\x$(printf %02x ${#r})"; printf '%s' "$r"; } > "$dir/con_data.cfg"
  Xvfb ":$2" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
  sleep 1
  (cd "$dir" && DISPLAY=":$2" exec ip netns exec "$3" "$build/src/brindoma") 2>"$work/$1.trace" & pids+=($!)
}
da=$((30 + suffix % 20)); db=$((da + 1))
export LC_ALL=C
start_copy a "$da" "$ns_a" 10.80.0.2
start_copy b "$db" "$ns_b" 10.80.0.1
on() { export DISPLAY=":$1"; }
click() { xdotool mousemove 1270 1010 click 3; }
menu_cell() { wait_pixel $((71 * $1 + 44)) 8 255,0,0 10; }
on $da; menu_cell 0; on $db; menu_cell 0
on $da; menu_cell 1; click
read -r sx sy <<<"$(wait_window 336x371 5)"
wait_pixel $((sx + 200)) $((sy + 90)) 0,0,128 10; click
on $db; wait_window 287x262 10 >/dev/null; click
on $da; wait_window 308x210 10 >/dev/null; gone_window 308x210 10
menu_cell 3; click
wait_pixel 200 $((105 + 66 + 10)) 0,0,128 10; click
wait_pixel 42 $((105 + 6)) 255,0,0 10        # the board, back cell framed
sleep 3.3                                    # past the three fixed cells
xdotool mousemove 1270 1010 click --repeat 500 --delay 100 3
sleep 2

# The veth round trip, measured now, 200 times.
ip netns exec "$ns_b" python3 -c '
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("10.80.0.2", 40999))
for _ in range(200):
    d, a = s.recvfrom(64); s.sendto(d, a)' &
sleep 0.3
rtt=$(ip netns exec "$ns_a" python3 -c '
import socket, time, statistics
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
times = []
for _ in range(200):
    t = time.perf_counter(); s.sendto(b"x", ("10.80.0.2", 40999)); s.recvfrom(64); times.append(time.perf_counter() - t)
print("%.6f" % statistics.median(times))')

grep ' sender_scroll_index=' "$work/a.trace" | awk '{print $1}' > "$work/sent"
grep ' chegou ao ReceiveMsg' "$work/b.trace" | awk '{print $1}' > "$work/received"
paste "$work/sent" "$work/received" | python3 -c '
import sys
rtt = float(sys.argv[1])
lat = sorted(float(b) - float(a) for a, b in (line.split() for line in sys.stdin if len(line.split()) == 2))
n = len(lat)
p50, p99 = lat[n // 2], lat[min(n - 1, int(n * 0.99))]
limit = 2 * rtt + 0.001
print("pictures: %d; veth round trip %.3f ms" % (n, rtt * 1000))
print("p50 %.3f ms (target %.3f ms: %.2f of it); p99 %.3f ms (target 10 ms: %.2f of it)" % (p50 * 1000, limit * 1000, p50 / limit, p99 * 1000, p99 / 0.010))
' "$rtt"
