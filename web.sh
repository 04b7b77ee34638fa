#!/usr/bin/env bash
# Builds the simulator as a static web page into build-web/ (open
# build-web/index.html through a local server, see README) and reports the
# compressed size of everything the page loads. Arguments go to CMake
# (test.sh passes -DZOLMER_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh web
# The packaged Emscripten's optimizer finds acorn only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build build-web -j"$(nproc)"
total=0
for f in index.html page.js touch.js touch.css help.js help.css sw.js manifest.webmanifest zolmer.js zolmer.wasm; do
  size=$(gzip -9 -c "build-web/$f" | wc -c)
  total=$((total + size))
  printf '  %-12s %8d bytes gzipped\n' "$f" "$size"
done
printf 'The page loads %d bytes gzipped (%d KB).\n' "$total" "$((total / 1024))"
