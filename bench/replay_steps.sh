#!/usr/bin/env bash
# Scan steps per message, measured by brindoma_replay on the real main window
# over the bundled library, for each way of scanning a household may choose,
# each added to the last: on both sets of messages under bench/messages/,
# with history learnt in order and with --fresh. "core" runs on the library
# as it is; "nocore" without its "Essenciais" (the library before it), and
# the mean is also given over the messages every configuration can say.
#
#   bench/replay_steps.sh                 # every configuration
#   CONFIGS="linear rows" bench/replay_steps.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
replay=${BUILD:-$top/build}/bench/brindoma_replay
out=${OUT:-/tmp/brindoma_replay}
mkdir -p "$out"
household='[safety]
confirm_exit=true
[message]
speak_cell=true
recent=20'
declare -A ini library
ini[linear]="$household";                                      library[linear]=nocore
ini[rows]="$household
[scan]
method=rows";                                                  library[rows]=nocore
ini[home_grid]="${ini[rows]}
home=grid";                                                    library[home_grid]=nocore
ini[after_choice]="${ini[home_grid]}
after_choice=first";                                           library[after_choice]=nocore
ini[suggestions]="${ini[after_choice]}
[predict]
cells=4";                                                      library[suggestions]=nocore
ini[core_board]="${ini[suggestions]}";                         library[core_board]=core
ini[linear_core]="$household";                                 library[linear_core]=core
ini[rows_core]="${ini[rows]}";                                 library[rows_core]=core
# What brindoma-launch writes at a household's first start.
ini[defaults]="$(printf "$(sed -n "s/^ *printf '\(\[safety\][^']*\)' > .*/\1/p" "$top/packaging/brindoma-launch")")"
library[defaults]=core
configs=${CONFIGS:-linear rows home_grid after_choice suggestions core_board linear_core rows_core defaults}

for config in $configs; do
  work=$out/$config
  rm -rf "$work" && mkdir -p "$work"
  cp -r "$top/data/Directorio Simbolos" "$top/data/sugestoes.txt" "$work/"
  [ "${library[$config]}" = core ] || rm -rf "$work/Directorio Simbolos/0 Essenciais"*
  printf '%s\n' "${ini[$config]}" > "$work/brindoma.ini"
  # Without suggestions nothing is learnt: in order and --fresh are one run.
  modes="order fresh"; [[ ${ini[$config]} == *"[predict]"* ]] || modes=order
  for set in home_week typical; do
    for mode in $modes; do
      flag=(); [ $mode = fresh ] && flag=(--fresh)
      "$replay" "$work" "$top/bench/messages/$set.txt" "${flag[@]}" > "$out/$config.$set.$mode.txt" 2>/dev/null &
    done
  done
  wait
  for set in home_week typical; do
    [ -e "$out/$config.$set.fresh.txt" ] && [[ $modes == *fresh* ]] || cp "$out/$config.$set.order.txt" "$out/$config.$set.fresh.txt"
    for mode in order fresh; do echo "$config $set $mode: $(tail -1 "$out/$config.$set.$mode.txt")"; done
  done
done
# The mean over the messages the library without core words can say, so
# that every configuration is compared on the same messages.
python3 - "$out" $configs <<'PY'
import sys, glob, os, re
out, configs = sys.argv[1], sys.argv[2:]
def steps(path):
    d = {}
    for line in open(path, encoding="utf-8"):
        m = re.match(r"(\d+) steps (\d+) ", line)
        if m: d[int(m.group(1))] = int(m.group(2))
    return d
for s in ("home_week", "typical"):
    for mode in ("order", "fresh"):
        base = os.path.join(out, f"linear.{s}.{mode}.txt")
        if not os.path.exists(base): continue
        common = set(steps(base))
        row = []
        for c in configs:
            d = steps(os.path.join(out, f"{c}.{s}.{mode}.txt"))
            k = [d[n] for n in common if n in d]
            if k: row.append(f"{c} {sum(k)/len(k):.1f}")
        print(f"common {s} {mode} ({len(common)} messages): " + ", ".join(row))
PY
