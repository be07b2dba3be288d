#!/usr/bin/env bash
# Makes the bundled symbol library, data/Directorio Simbolos/, from the
# OpenMoji pictures (CC BY-SA 4.0) listed in tools/library.tsv. The result is
# committed, so running Brindoma never needs the network; run this only to
# change the library. Needs npm and a build with the svg2bmp tool.
#
#   tools/make_library.sh              # each picture with its word below it
#   LABELS=0 tools/make_library.sh     # the symbols alone
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build}
svg2bmp=$build/tools/svg2bmp
export QT_QPA_PLATFORM=offscreen
[ -x "$svg2bmp" ] || { echo "build svg2bmp first: cmake --build $build --target svg2bmp" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${OPENMOJI:-}" ]; then
  svgs=$OPENMOJI/color/svg   # an unpacked openmoji@17.0.0 package already here
else
  (cd "$work" && npm pack --silent openmoji@17.0.0 >/dev/null && tar xzf openmoji-*.tgz)
  svgs=$work/package/color/svg
fi

out="$top/data/Directorio Simbolos"
rm -rf "$out"
mkdir -p "$out"
while IFS=$'\t' read -r category name code; do
  [[ -z "$category" || "$category" == \#* ]] && continue
  svg=$svgs/$code.svg
  [ -f "$svg" ] || svg=$svgs/${code%-FE0F}.svg
  [ -f "$svg" ] || { echo "no picture $code for $category/$name" >&2; exit 1; }
  mkdir -p "$out/$category"
  if [ "$name" = "-" ]; then
    "$svg2bmp" "$svg" "$out/$category.bmp"
  else
    if [ "${LABELS:-1}" = 0 ]; then
      "$svg2bmp" "$svg" "$out/$category/$name.bmp"
    else
      # A number that only orders the board is not part of the word.
      "$svg2bmp" "$svg" "$out/$category/$name.bmp" "$(sed -E 's/^[0-9]+[ _.-]+//' <<<"$name")"
    fi
  fi
done < "$top/tools/library.tsv"
echo "made $(find "$out" -name '*.bmp' | wc -l) pictures in $out"
