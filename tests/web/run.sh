#!/usr/bin/env bash
# Builds the page, serves it on 127.0.0.1 and drives it in the system's
# Chromium. Expects the desktop program at build/zolmer for the headless side.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/install-deps.sh browser
./web.sh -DZOLMER_WERROR=ON

# puppeteer-core only talks to a browser; nothing may fetch one.
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROMIUM_DOWNLOAD=1
tools=build-web/test-tools
mkdir -p "$tools"
if ! cmp -s tests/web/package-lock.json "$tools/package-lock.json" || [ ! -d "$tools/node_modules/puppeteer-core" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$tools/"
  (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web >build-web/http.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done
status=0
node tests/web/browser_test.mjs "http://127.0.0.1:$port/index.html" build/zolmer build-web/test-out || status=1
node tests/web/session_test.mjs "http://127.0.0.1:$port/index.html" "$tools" || status=1
node tests/web/report_test.mjs "http://127.0.0.1:$port/index.html" build/zolmer build-web/report-out "$tools" || status=1
node tests/web/play_test.mjs "http://127.0.0.1:$port/index.html" "$tools" build-web || status=1
node tests/web/takeover_test.mjs "http://127.0.0.1:$port/index.html" build/zolmer "$tools" build-web/takeover-out || status=1
exit "$status"
