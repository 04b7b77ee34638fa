#!/usr/bin/env bash
# Builds the simulator and starts it in a window; options are passed on (see --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target zolmer
exec build/zolmer "$@"
