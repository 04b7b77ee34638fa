#!/usr/bin/env bash
# Makes the Debian package from the release build and checks it: dependencies
# worked out from the shared libraries, nothing outside /usr, every file the
# desktop needs, a valid desktop entry, a manual page that man reads without a
# warning, a hardened program, and no error from lintian but the one we cannot
# fix (below).
#
#   tools/check-package.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rm -f "$build"/zolmer_*.deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build" >/dev/null
debs=("$build"/zolmer_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single zolmer_*.deb in $build" >&2; exit 1; }
deb=${debs[0]}
fail() { echo "$deb: $*" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2' <<<"$depends" || fail "Depends does not name SDL: '$depends'"
grep -q 'libpng' <<<"$depends" || fail "Depends does not name libpng: '$depends'"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"

outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
share=$unpacked/usr/share
program=$unpacked/usr/games/zolmer
window_program=$unpacked/usr/lib/zolmer/zolmer-window
for f in usr/games/zolmer usr/lib/zolmer/zolmer-window usr/share/applications/zolmer.desktop usr/share/man/man6/zolmer.6.gz \
  usr/share/doc/zolmer/manual.md usr/share/doc/zolmer/changelog.gz; do
  [ -f "$unpacked/$f" ] || fail "has no /$f"
done
for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/zolmer.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "no $size px icon"
done
{ grep -o '[a-z-]*pictures/[^)]*\.png' "$share/doc/zolmer/manual.md" || true; } | sort -u | while read -r p; do
  [ -f "$share/doc/zolmer/$p" ] || fail "the manual shows $p, which the package lacks"
done
desktop-file-validate "$share/applications/zolmer.desktop"
grep -qx 'Exec=/usr/games/zolmer --desktop' "$share/applications/zolmer.desktop" ||
  fail "the menu entry does not start /usr/games/zolmer: $(grep Exec "$share/applications/zolmer.desktop")"
warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man6/zolmer.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man reports: $warnings"
"$program" --version >/dev/null || fail "the packaged program does not run"

# The window runs in a program of its own, so that a headless run loads no SDL.
# Each tool's whole output is read before it is searched: grep -q stops at the
# first match, and the tool then dies of SIGPIPE, which pipefail would count.
has() { grep -q -- "$1" <<<"$2"; }
has 'NEEDED.*SDL' "$(readelf -d "$program")" && fail "the program links SDL; only zolmer-window may"
has 'NEEDED.*SDL' "$(readelf -d "$window_program")" || fail "zolmer-window does not link SDL"
for p in "$program" "$window_program"; do
  has '\.comment' "$(readelf -S "$p")" && fail "${p#"$unpacked"} keeps its .comment section"
  has 'BIND_NOW' "$(readelf -d "$p")" || fail "${p#"$unpacked"} is not linked with -z now"
  has 'GNU_RELRO' "$(readelf -lW "$p")" || fail "${p#"$unpacked"} is not linked with -z relro"
  has '__[a-z]*_chk@' "$(nm -D "$p")" || fail "${p#"$unpacked"} calls no fortified function (-D_FORTIFY_SOURCE)"
done

# The copyright file needs a licence, and the project has not stated one yet:
# that error is expected, every other is not.
tolerated='no-copyright-file'
findings=$(lintian --fail-on none --tag-display-limit 0 "$deb" 2>&1) || fail "lintian did not run: $findings"
errors=$(grep '^E: ' <<<"$findings" | grep -v ": $tolerated\$" || true)
[ -z "$errors" ] || fail "lintian reports:"$'\n'"$errors"
grep -q "^E: zolmer: $tolerated\$" <<<"$findings" ||
  echo "$deb: lintian no longer reports $tolerated; remove it from the tolerated errors in $0" >&2
# Installed into a user's own prefix, the menu entry still finds the program.
prefix=$unpacked/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/games/zolmer" ] || fail "cmake --install put no program in games/"
[ -x "$prefix/lib/zolmer/zolmer-window" ] || fail "cmake --install put no zolmer-window in lib/zolmer/"
# The installed program finds its window program (no display here: it says so).
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$prefix/games/zolmer" --mute 2>&1 || true)
grep -q 'no display available' <<<"$out" || fail "the installed program does not start its window program: $out"
grep -qx "Exec=$prefix/games/zolmer --desktop" "$prefix/share/applications/zolmer.desktop" ||
  fail "the menu entry of cmake --install does not start $prefix/games/zolmer"

echo "$deb: $(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')ok"
