#!/usr/bin/env bash
# Runs each fuzz target (datagrams, stream records, con_data.cfg, picture
# files, the phones' page, boards and an imported zip's manifest) for a bounded time with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, growing the corpora kept in tests/fuzz/corpus.
# Not part of the ordinary test run, which replays the corpora instead.
#
#   tools/fuzz.sh [seconds per target] [target...]     (default: 60, all seven)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(datagrams records store pictures phone boards manifest)
build=$top/build-fuzz
[ -n "${SKIP_BUILD:-}" ] || cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBRINDOMA_FUZZ=ON -DBRINDOMA_BUILD_TESTS=OFF >/dev/null
[ -n "${SKIP_BUILD:-}" ] || cmake --build "$build" --target "${targets[@]/%/_fuzzer}" >/dev/null
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp
for t in "${targets[@]}"; do
  corpus=$top/tests/fuzz/corpus/$t
  mkdir -p "$corpus"
  echo "== $t for ${seconds}s"
  "$build/tests/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=20000 -print_final_stats=1 "$corpus" 2>&1 | grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)" || true
done
