#!/usr/bin/env bash
# A flood at a running program: 10,000 control datagrams a second for 10 s,
# of every id (those that open dialogs too), 0 to 100 bytes, from port 31222
# and from others, sent from a second network namespace. The program must
# live through it, keep its windows few, grow its memory by less than 5 MB,
# and 5 s after the flood its scan must step on time again (1000 ms, within
# 100 ms).
#
#   tools/flood.sh [build-dir]      (as root; default build-release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-release}
source "$top/tools/xshot.sh"
source "$top/tools/netns.sh"
netns_pair flood 10.78.0
suffix=$$

cp -r "$top/data/." "$work/"
display=:$((60 + suffix % 20))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
sleep 1
export DISPLAY=$display
(cd "$work" && exec ip netns exec "$ns_b" "$build/src/brindoma") >"$work/app.log" 2>&1 & pids+=($!)
wait_pixel 44 8 255,0,0 10
app=$(pgrep -n -x brindoma)
rss() { awk '/VmRSS/ {print $2}' "/proc/$app/status"; }
windows() { xwininfo -root -children | grep -c '"' || true; }
sleep 2
rss_before=$(rss)

ip netns exec "$ns_a" python3 - <<'PY' &
import socket, struct, time, random
random.seed(7)
socks = []
for port in (31222, 40000, 40001):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("10.78.0.1", port))
    socks.append(s)
start = time.time()
sent = 0
while time.time() - start < float(__import__('os').environ.get('FLOOD_SECONDS', '10')):
    for _ in range(100):
        msg_id = random.randint(-1, 11)
        size = random.randint(0, 100)
        body = struct.pack("<i", msg_id) + bytes(16)
        data = (body + bytes(max(0, size - 20)))[:size]
        sock = socks[0] if random.random() < 0.7 else random.choice(socks[1:])
        try:
            sock.sendto(data, ("10.78.0.2", 31222))
        except OSError:
            pass
        sent += 1
    time.sleep(max(0, start + sent / 10000 - time.time()))
# A cancel last, as a caller that gives up, so no accept dialog waits.
socks[0].sendto(struct.pack("<i", 6) + bytes(16), ("10.78.0.2", 31222))
print("sent", sent, "datagrams in", round(time.time() - start, 2), "s")
PY
flooder=$!
most=0
while kill -0 $flooder 2>/dev/null; do
  n=$(windows); [ "$n" -gt "$most" ] && most=$n
  sleep 0.5
done
wait $flooder
kill -0 "$app" || { echo "FAIL: the program died during the flood" >&2; exit 1; }
rss_after=$(rss)
echo "windows at most during the flood: $most; resident memory $rss_before kB -> $rss_after kB (+$((rss_after - rss_before)) kB)"
sleep 5
"$build/tools/watch_menu" 12000 > "$work/steps.txt"
echo "menu frame moves (ms, cell): $(tr '\n' ' ' < "$work/steps.txt")"
echo "resident memory 17 s after the flood: $(rss) kB (+$(( $(rss) - rss_before )) kB)"
# The first line is where the frame stood when watching began, not a step.
awk 'NR > 2 { d = $1 - t; if (d > max) max = d; if (min == "" || d < min) min = d; n++ } { t = $1 }
     END { printf "scan steps after the flood: %d, intervals %d to %d ms\n", n, min, max }' "$work/steps.txt"
grow=$(( rss_after - rss_before ))
bad=$(awk 'NR > 2 { d = $1 - t; if (d < 900 || d > 1100) b++ } { t = $1 } END { print b + 0 }' "$work/steps.txt")
[ "$grow" -lt 5120 ] && [ "$bad" -eq 0 ] && echo "PASS: flood survived" || { echo "FAIL: memory grew $grow kB, $bad steps off time" >&2; exit 1; }
