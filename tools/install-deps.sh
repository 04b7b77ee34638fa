#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where they are missing
# (xvfb, xauth and xdotool: the test of the real window on a virtual display;
# lintian: the package check).
# "web" adds what the browser build needs, "browser" what its tests need.
set -euo pipefail

packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev clang-format
  dpkg-dev file desktop-file-utils man-db groff-base lintian clang-14 libclang-rt-14-dev libfuzzer-14-dev
  xvfb xauth xdotool)
for extra in "$@"; do
  case "$extra" in
    web) packages+=(emscripten node-acorn gzip) ;;
    browser)
      packages+=(emscripten node-acorn gzip chromium nodejs python3)
      # Some Node.js packages bring npm along; Debian's would conflict with them.
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *) echo "install-deps.sh: unknown set '$extra' (expected web or browser)" >&2; exit 2 ;;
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
