#!/usr/bin/env bash
# Makes the Debian package from the release build and checks it: dependencies
# worked out from the shared libraries, nothing outside /usr, every file the
# desktop needs, a valid desktop entry and a manual page that man reads
# without a warning.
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
for f in usr/bin/zolmer usr/share/applications/zolmer.desktop usr/share/man/man6/zolmer.6.gz \
  usr/share/doc/zolmer/manual.md; do
  [ -f "$unpacked/$f" ] || fail "has no /$f"
done
for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/zolmer.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "no $size px icon"
done
{ grep -o 'pictures/[^)]*\.png' "$share/doc/zolmer/manual.md" || true; } | sort -u | while read -r p; do
  [ -f "$share/doc/zolmer/$p" ] || fail "the manual shows $p, which the package lacks"
done
desktop-file-validate "$share/applications/zolmer.desktop"
warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man6/zolmer.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man reports: $warnings"
"$unpacked/usr/bin/zolmer" --version >/dev/null || fail "the packaged program does not run"
echo "$deb: $(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')ok"
