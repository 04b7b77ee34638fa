#!/usr/bin/env bash
# The page's cost of a pass against the native one, and its main thread per
# frame at 1000x, side by side on this machine, and how long the page takes to
# resume the benchmarks' operator recording (HOURS of it, default 9) against
# the native catch-up of the same file:
#
#   bench/web/pass-cost.sh [HOURS]   (after cmake --build --preset release and ./web.sh)
#
# Builds the measuring variant of the page (build-web/measure/), serves it on
# 127.0.0.1 and drives it in the system's Chromium; the native figure is
# the least ns_per_pass of three runs of BM_Afternoon from build/bench/zolmer_bench.
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --build build-web --target zolmer_web_measure -j"$(nproc)" >/dev/null

. tests/web/serve.sh
install_browser_tools
serve_page build-web/measure build-web/measure-http.log
recording=build-web/measure/operator.rec
build/bench/zolmer-bench-recording "$recording" "${1:-9}"
uptime
node bench/web/pass_cost.mjs "http://127.0.0.1:$port/index.html" "$tools" "${SECONDS_AT_1000X:-5}" "$recording"
start=$(date +%s.%N)
build/zolmer --headless --script "$recording" --log build-web/measure/operator.log
echo "native catch-up of $recording: $(echo "$(date +%s.%N) - $start" | bc) s"
# The least of three, as for the page.
for run in 1 2 3; do
  build/bench/zolmer_bench --benchmark_filter='^BM_Afternoon/' 2>&1 | grep -o 'ns_per_pass=[0-9.]*' | cut -d= -f2
done | sort -g | head -1 | sed 's/^/native pass: /; s/$/ ns (the least of three runs)/'
