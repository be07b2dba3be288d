#!/usr/bin/env bash
# Kills a process 100 times at random moments while it saves the list of
# people to call, and checks after each kill that the store is whole: the
# old list or the new one, never a mix and never unreadable.
#
#   tools/kill_during_save.sh [build-dir]     (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
saver=${1:-$top/build}/tools/store_saver
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
old=0 new=0 bad=0
"$saver" save "$dir" & pid=$!; sleep 0.5; kill -9 $pid; wait $pid 2>/dev/null || true
for i in $(seq 100); do
  "$saver" save "$dir" &
  pid=$!
  sleep "0.$(printf %03d $((RANDOM % 400)))"
  kill -9 $pid
  wait $pid 2>/dev/null || true
  case $("$saver" check "$dir") in
    old) old=$((old + 1)) ;;
    new) new=$((new + 1)) ;;
    *) bad=$((bad + 1)) ;;
  esac
done
echo "after 100 kills during saves: $old old lists, $new new lists, $bad broken; $(ls "$dir" | wc -l) files left in the folder"
[ "$bad" -eq 0 ]
