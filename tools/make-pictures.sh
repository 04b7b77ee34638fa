#!/usr/bin/env bash
# Makes the manual's pictures (docs/pictures/NAME.png from NAME.script, or from
# NAME.report, which names a scenario whose shift report's chart is drawn) and the
# icons (packaging/icons/zolmer-SIZE.png from packaging/icon.script): each script
# runs headless and writes shot.png, which zolmer_picture then crops and marks
# as the script's "#>" lines say. With --check nothing is written to the tree;
# the exit status is 1 when any committed picture differs from what its script
# makes now.
#
#   tools/make-pictures.sh ZOLMER ZOLMER_PICTURE [--check]
#
# Usually run as: cmake --build --preset release --target pictures
set -euo pipefail
shopt -s nullglob
[ $# -ge 2 ] || { echo "usage: $0 ZOLMER ZOLMER_PICTURE [--check]" >&2; exit 2; }
zolmer=$(realpath "$1")
picture=$(realpath "$2")
check=${3:-}
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
icon_sizes=(16 32 48 64 128 256)
stale=0

shoot() {  # script -> $work/shot.png
  rm -f "$work/shot.png"
  # "#! OPTIONS" lines give the program options of their own, such as --palette.
  local options
  read -ra options <<<"$(sed -n 's/^#! //p' "$1" | tr '\n' ' ')"
  (cd "$work" && "$zolmer" --headless "${options[@]}" --script "$root/$1" --log "$work/ZOLMER.LOG") ||
    { echo "$1: the program stopped with status $?" >&2; exit 1; }
  [ -f "$work/shot.png" ] || { echo "$1: the script wrote no shot.png" >&2; exit 1; }
}

place() {  # made-file committed-path
  if [ "$check" = --check ]; then
    if [ ! -f "$2" ]; then
      echo "$2 is missing; make it with: cmake --build --preset release --target pictures" >&2
      stale=1
    elif ! "$picture" same "$1" "$2"; then
      echo "$2 no longer matches its script; remake it with: cmake --build --preset release --target pictures" >&2
      stale=1
    fi
  else
    mv "$1" "$2"
  fi
}

for script in docs/pictures/*.script; do
  shoot "$script"
  "$picture" make "$script" "$work/shot.png" "$work/out.png"
  place "$work/out.png" "${script%.script}.png"
done

for recipe in docs/pictures/*.report; do
  scenario=$(grep -v '^#' "$recipe" | head -n 1)
  grep -v '^dump ' "$scenario" >"$work/report.rec"
  "$picture" report "$work/report.rec" "$work/out.png"
  place "$work/out.png" "${recipe%.report}.png"
done

shoot packaging/icon.script
mkdir -p packaging/icons
for size in "${icon_sizes[@]}"; do
  "$picture" make packaging/icon.script "$work/shot.png" "$work/out.png" "$size"
  place "$work/out.png" "packaging/icons/zolmer-$size.png"
done

if [ "$check" = --check ]; then
  # A picture whose script was removed would stay in the manual unnoticed.
  for png in docs/pictures/*.png; do
    [ -f "${png%.png}.script" ] || [ -f "${png%.png}.report" ] || { echo "$png has no script" >&2; stale=1; }
  done
fi
exit $stale
