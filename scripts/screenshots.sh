#!/usr/bin/env bash
# Makes the two pictures of the README from the program itself: the window
# (`vantrel --screenshot` on a virtual display) and the browser shell (`vantrel serve`
# shown by Debian's chromium without a screen), both on the sample application.
#   scripts/screenshots.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
vantrel="$build/vantrel"
[ -x "$vantrel" ] || { echo "no program at $vantrel: build first" >&2; exit 1; }
work=$(mktemp -d)
cleanup() {
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A copy of the sample, so that its local database stays as it is.
cp -r demo "$work/app"

# The window, on a display of its own.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")" "$vantrel" desktop --app "$work/app" --locale en-US --screenshot docs/screenshot.png

# The browser shell, in a window of the same size.
"$vantrel" serve --app "$work/app" --port 0 --locale en-US > "$work/serve.out" 2>&1 &
server_pid=$!
for _ in $(seq 100); do grep -q 'k=' "$work/serve.out" 2>/dev/null && break; sleep 0.1; done
address=$(grep -o 'http://[^ ]*' "$work/serve.out" | head -1)
read -r width height < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' docs/screenshot.png)
chromium --headless=new --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
  --window-size="$width,$height" --virtual-time-budget=8000 --screenshot=docs/screenshot-browser.png "$address" \
  > "$work/chromium.log" 2>&1
echo "docs/screenshot.png and docs/screenshot-browser.png written (${width} x ${height})"
