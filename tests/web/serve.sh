# Sourced by the scripts that drive the page in the system's Chromium (the
# browser tests, the page's picture, the page's benchmark), from the project's
# folder.

# puppeteer-core only talks to a browser; nothing may fetch one. Installs it
# into build-web/test-tools when its lock file changed; sets tools.
install_browser_tools() {
  export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROMIUM_DOWNLOAD=1
  tools=build-web/test-tools
  mkdir -p "$tools"
  if ! cmp -s tests/web/package-lock.json "$tools/package-lock.json" || [ ! -d "$tools/node_modules/puppeteer-core" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$tools/"
    (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  fi
}

# Serves FOLDER on a free port of 127.0.0.1 until the script ends, its log in
# LOG; sets port once the page answers.
serve_page() {
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 -m http.server "$port" --bind 127.0.0.1 --directory "$1" >"$2" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
    sleep 0.1
  done
}
