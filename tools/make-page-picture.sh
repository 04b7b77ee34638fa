#!/usr/bin/env bash
# Makes docs/page-pictures/phone.png, the manual's picture of the page on a
# phone, in the system's Chromium (as tests/web/run.sh drives it). The picture
# shows a running clock, so it is made again only when the page changes, by
# hand: tools/make-page-picture.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh browser
./web.sh >/dev/null
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROMIUM_DOWNLOAD=1
tools=build-web/test-tools
if ! cmp -s tests/web/package-lock.json "$tools/package-lock.json" || [ ! -d "$tools/node_modules/puppeteer-core" ]; then
  mkdir -p "$tools"
  cp tests/web/package.json tests/web/package-lock.json "$tools/"
  (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done
mkdir -p docs/page-pictures
node tests/web/page_picture.mjs "http://127.0.0.1:$port/index.html" "$tools" docs/page-pictures/phone.png
echo "made docs/page-pictures/phone.png"
