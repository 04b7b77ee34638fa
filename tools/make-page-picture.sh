#!/usr/bin/env bash
# Makes docs/page-pictures/phone.png, the manual's picture of the page on a
# phone, in the system's Chromium (as tests/web/run.sh drives it). The picture
# shows a running clock, so it is made again only when the page changes, by
# hand: tools/make-page-picture.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh browser
./web.sh >/dev/null
. tests/web/serve.sh
install_browser_tools
serve_page build-web /dev/null
mkdir -p docs/page-pictures
node tests/web/page_picture.mjs "http://127.0.0.1:$port/index.html" "$tools" docs/page-pictures/phone.png
echo "made docs/page-pictures/phone.png"
