# Helpers for scripts that drive the real program under Xvfb: read a pixel of
# the screen, and wait until a pixel shows a colour. Source it.

# pixel X Y -> "R,G,B"
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# wait_pixel X Y R,G,B [seconds]: true once the pixel shows the colour.
wait_pixel() {
  local limit=$(( $(date +%s) + ${4:-10} ))
  while [ "$(date +%s)" -le "$limit" ]; do
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.05
  done
  echo "timed out waiting for $3 at $1,$2 (last: $(pixel "$1" "$2"))" >&2
  return 1
}
