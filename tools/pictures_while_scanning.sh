#!/usr/bin/env bash
# The menu's frame under a stream of pictures, for real: two copies in two
# network namespaces, each on its own Xvfb. B calls A; A, whose switch is the
# Space key, answers with the key (the caller's name is text, so the key
# answers instead of typing). B then opens a category and chooses its framed
# picture every 0.7 s, so pictures arrive at A at every phase of A's step,
# while A's menu scans. From A's trace (one line per move of the frame, with
# its monotonic time) every item must stay framed at least 0.9 of the step.
#
#   tools/pictures_while_scanning.sh [seconds] [out-dir]   (as root; default 60 s)
# Prints "SKIP: ..." and succeeds when this machine can't make namespaces.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/xshot.sh"
seconds=${1:-60}
out=${2:-/tmp/brindoma-pictures}
bin=$top/build/src/brindoma
skip() { echo "SKIP: pictures while scanning: $*"; exit 0; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "needs Xvfb and xdotool"
[ -x "$bin" ] || { echo "build first: $bin" >&2; exit 1; }
source "$top/tools/netns.sh"
netns_pair pictures 10.78.0
suffix=$$
mkdir -p "$out"
store() {
  printf '\x01\x00'; printf "\\x$(printf %02x $(( ${#1} + 6 + ${#2} + 10 )))"
  printf '%s\xa7&\xa7%s$\xa3$Null Image' "$1" "$2"
}
start_copy() {  # name display namespace peer-address ini
  local dir=$work/$1
  mkdir -p "$dir"
  cp -r "$top/data/Directorio Simbolos" "$dir/"
  store "Outro" "$4" > "$dir/con_data.cfg"
  printf "$5" > "$dir/brindoma.ini"
  Xvfb ":$2" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  (cd "$dir" && DISPLAY=":$2" QT_LOGGING_RULES="brindoma.trace.debug=true" exec ip netns exec "$3" "$bin") \
    >"$work/$1.log" 2>&1 &
  pids+=($!)
}
da=$((50 + suffix % 30)); db=$((da + 1))
start_copy a "$da" "$ns_a" 10.78.0.2 '[switch]\nkeys=Space\n'
start_copy b "$db" "$ns_b" 10.78.0.1 ''
on $da; menu_cell 0
on $db; menu_cell 0

# B calls A; A answers "Sim" with its key switch.
on $db; menu_cell 1; click 1270 1010
read -r sx sy <<<"$(wait_window 336x371 5)"
wait_pixel $((sx + 200)) $((sy + 80 + 10)) "$highlight" 10
click 1270 1010
on $da; read -r ax ay <<<"$(wait_window 287x262 10)"
wait_pixel $((ax + 42)) $((ay + 160)) "$red" 5
import -window root "$out/a-asked.png"
xdotool key space
on $db; wait_window 308x210 10 >/dev/null
echo "A answered the call with its key switch"
gone_window 308x210 10
# B: a category, its first picture framed, then chosen every 0.7 s.
menu_cell 3; click 1270 1010
wait_pixel 200 $((105 + 66 + 10)) "$highlight" 10; click 1270 1010
board_cell 3
from=$(date +%s)
while [ $(( $(date +%s) - from )) -lt "$seconds" ]; do
  click 1270 1010
  sleep 0.7
done
on $da; import -window root "$out/a-received.png"
on $db; import -window root "$out/b-composed.png"
grep -c "chegou ao ReceiveMsg" "$work/a.log" > "$out/received.txt" || true
cp "$work/a.log" "$out/a-trace.log"
python3 - "$work/a.log" "$(cat "$out/received.txt")" <<'PY'
import re, sys
moves = [float(m.group(1)) for m in re.finditer(r"trace: ([0-9.]+) passo \(", open(sys.argv[1], errors="replace").read())]
stays = [round((b - a) * 1000) for a, b in zip(moves, moves[1:])]
received = int(sys.argv[2] or 0)
print(f"pictures received by A: {received}; moves of A's frame: {len(moves)}")
print(f"shortest stay {min(stays)} ms, longest {max(stays)} ms" if stays else "no moves")
short = [s for s in stays if s < 900]
ok = received > 10 and len(stays) > 10 and not short
print("stays under 900 ms:", short[:20])
print("PASS" if ok else "FAIL")
sys.exit(0 if ok else 1)
PY
