#!/usr/bin/env bash
# Builds the Debian package and runs Debian's own checker on it: lintian
# must report no error and no warning (informational notes are listed).
#
#   tools/lint_package.sh [build-dir]   (default: build-package; installs lintian when missing)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-package}
if ! command -v lintian >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends lintian >/dev/null
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDOMA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/brindoma_*.deb)
report=$(lintian --allow-root --display-info "$deb" || true)
[ -n "$report" ] && echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "FAIL: lintian reports errors or warnings for $deb" >&2
  exit 1
fi
echo "PASS: lintian reports no error and no warning for $deb"
