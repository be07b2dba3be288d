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

# wait_window WxH [seconds]: true once a mapped window of that size exists;
# prints its position as "X Y".
wait_window() {
  local limit=$(( $(date +%s) + ${2:-10} ))
  while [ "$(date +%s)" -le "$limit" ]; do
    local found
    found=$(xwininfo -root -children 2>/dev/null | grep -E " $1\+" | head -1 | sed -E 's/.* [0-9]+x[0-9]+\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2/') || true
    if [ -n "$found" ]; then
      local id
      id=$(xwininfo -root -children | grep -E " $1\+" | head -1 | awk '{print $1}')
      if xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable"; then echo "$found"; return 0; fi
    fi
    sleep 0.05
  done
  echo "timed out waiting for a $1 window" >&2
  return 1
}

# gone_window WxH [seconds]: true once no mapped window of that size is left.
gone_window() {
  local limit=$(( $(date +%s) + ${2:-10} ))
  while [ "$(date +%s)" -le "$limit" ]; do
    local viewable=0
    for id in $(xwininfo -root -children 2>/dev/null | grep -E " $1\+" | awk '{print $1}'); do
      xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" && viewable=1
    done
    [ $viewable -eq 0 ] && return 0
    sleep 0.05
  done
  echo "timed out waiting for the $1 window to close" >&2
  return 1
}

# Driving Brindoma's own screen at 1280x1024: a right click as the switch,
# and waits for the red frame on a menu or board cell.
red=255,0,0
highlight=0,0,128
on() { export DISPLAY=":$1"; }
click() { xdotool mousemove "$1" "$2" click 3; }
menu_cell() { wait_pixel $((71 * $1 + 44)) 8 "$red" 10; }
board_cell() { wait_pixel $(( ($1 % 4) * 71 + 7 + 35 )) $(( 105 + ($1 / 4) * 71 + 6 )) "$red" "${2:-40}"; }

# press_on LOG NAME [seconds]: waits until the program's trace (LOG, written
# with QT_LOGGING_RULES="brindoma.trace.debug=true") shows the scan arriving
# on the item called NAME, then presses the switch (a right click on the main
# window). Earlier arrivals in the log don't count.
press_on() {
  local log=$1 name=$2 limit=$(( $(date +%s) + ${3:-40} ))
  local pattern="passo ([a-zç]*): $name\$"
  local seen; seen=$(grep -c "$pattern" "$log" || true)
  while [ "$(date +%s)" -le "$limit" ]; do
    if [ "$(grep -c "$pattern" "$log" || true)" -gt "$seen" ]; then
      xdotool mousemove 900 300 click 3
      return 0
    fi
    sleep 0.03
  done
  echo "timed out waiting for the frame on $name" >&2
  return 1
}

# start_on_xvfb DISPLAY WxH WORKDIR: a screen of that size, and Brindoma
# started on it in WORKDIR; sets xvfb and app to their pids and exports
# DISPLAY.
start_on_xvfb() {
  Xvfb "$1" -screen 0 "$2x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  (cd "$3" && DISPLAY=$1 exec "$top/build/src/brindoma") >/dev/null 2>&1 &
  app=$!
  export DISPLAY=$1
}
