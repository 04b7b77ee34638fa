#!/usr/bin/env bash
# Builds the page, serves it on 127.0.0.1 and drives it in the system's
# Chromium. Expects the desktop program at build/zolmer for the headless side.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/install-deps.sh browser
./web.sh -DZOLMER_WERROR=ON

. tests/web/serve.sh
install_browser_tools
serve_page build-web build-web/http.log
status=0
node tests/web/browser_test.mjs "http://127.0.0.1:$port/index.html" build/zolmer build-web/test-out || status=1
node tests/web/session_test.mjs "http://127.0.0.1:$port/index.html" "$tools" || status=1
node tests/web/report_test.mjs "http://127.0.0.1:$port/index.html" build/zolmer build-web/report-out "$tools" || status=1
node tests/web/play_test.mjs "http://127.0.0.1:$port/index.html" "$tools" build-web || status=1
node tests/web/takeover_test.mjs "http://127.0.0.1:$port/index.html" build/zolmer "$tools" build-web/takeover-out || status=1
exit "$status"
