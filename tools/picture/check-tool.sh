#!/usr/bin/env bash
# Shows that the picture check can fail: one changed pixel, a picture of
# another size and a bad recipe line must each be caught.
#   tools/picture/check-tool.sh ZOLMER ZOLMER_PICTURE
set -euo pipefail
zolmer=$(realpath "$1")
picture=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'wait 1500\nshot shot.png\n' > s.script
"$zolmer" --headless --script s.script --log log >/dev/null
printf '#> crop 0 0 64 64\n' > plain.txt
printf '#> crop 0 0 64 64\n#> box 30 30 1 1\n' > marked.txt
printf '#> crop 0 0 65 64\n' > wider.txt
printf '#> crop 600 0 64 64\n' > outside.txt
printf '#> crop 0 0 64\n' > short.txt
"$picture" make plain.txt shot.png a.png
"$picture" make plain.txt shot.png b.png
"$picture" make marked.txt shot.png marked.png
"$picture" make wider.txt shot.png wider.png
fail() { echo "check-tool: $*" >&2; exit 1; }
"$picture" same a.png b.png || fail "the same picture made twice differs"
! "$picture" same a.png marked.png 2>/dev/null || fail "a changed pixel went unnoticed"
! "$picture" same a.png wider.png 2>/dev/null || fail "a picture of another size went unnoticed"
! "$picture" make outside.txt shot.png x.png 2>/dev/null || fail "a crop outside the shot was accepted"
msg=$("$picture" make short.txt shot.png x.png 2>&1) && fail "a crop without its height was accepted"
grep -q 'short.txt:1: crop needs X Y W H' <<<"$msg" || fail "unexpected message: $msg"
"$picture" make plain.txt shot.png icon.png 16
file icon.png | grep -q 'PNG image data, 16 x 16' || fail "no 16 x 16 icon"
echo "check-tool: ok"
