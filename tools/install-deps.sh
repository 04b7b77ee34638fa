#!/usr/bin/env bash
# Installs the Debian packages that building and playing need, where they are
# missing. "test" adds what the tests need (xvfb, xauth and xdotool: the test of
# the real window on a virtual display; lintian: the package check; clang-14
# and libFuzzer: the fuzzers), "web" what the browser build needs (cmark-gfm
# makes the manual page the page ships), "browser" what its tests need.
set -euo pipefail

packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev)
for extra in "$@"; do
  case "$extra" in
    test)
      packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-format dpkg-dev file desktop-file-utils man-db
        groff-base lintian clang-14 libclang-rt-14-dev libfuzzer-14-dev xvfb xauth xdotool)
      ;;
    web) packages+=(emscripten node-acorn gzip cmark-gfm) ;;
    browser)
      packages+=(emscripten node-acorn gzip cmark-gfm chromium nodejs python3)
      # Some Node.js packages bring npm along; Debian's would conflict with them.
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *) echo "install-deps.sh: unknown set '$extra' (expected test, web or browser)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
