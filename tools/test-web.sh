#!/usr/bin/env bash
# Tests the browser version: builds it (tools/web.sh), serves it on 127.0.0.1 and plays it in
# Debian's chromium, headless, through the DevTools protocol (web/test/browser_test.mjs: the store
# shows, a touch drag buys the first shelf, the purchase outlives a reload and a new browser
# process, no console errors, and the measurements); then runs the web build headless under node
# for fixed seeds (a scripted start, a whole autoplayed game) and compares its state dumps with the
# desktop build's, and replays a desktop recording in it; runs the web build's unit tests under node
# (web/test/unit). Ends with "N passed, N failed".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export NODE_PATH=/usr/share/nodejs
export PUPPETEER_SKIP_DOWNLOAD=1  # the test drives Debian's chromium; it downloads no browser

bash "$root/tools/web.sh" >/dev/null
prefix=$(bash "$root/tools/web-setup.sh" | tail -n 1)
site="${GROCER_WEB_BUILD_DIR:-$root/build-web}/site"

# puppeteer-core from npm, kept in the cache beside the web libraries.
npm_dir=$(dirname "$prefix")/npm-puppeteer-core-24
if [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
  mkdir -p "$npm_dir"
  npm install --prefix "$npm_dir" --no-audit --no-fund --silent puppeteer-core@24 >/dev/null
fi

work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

node "$root/web/serve.mjs" "$site" 0 >"$work/serve.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do grep -q "^serving" "$work/serve.log" && break; sleep 0.1; done
address=$(sed -n 's/^serving .* at //p' "$work/serve.log")
[ -n "$address" ] || { cat "$work/serve.log"; echo "0 passed, 1 failed"; exit 1; }

passed=0
failed=0
set +e
if node "$root/web/test/serve_test.mjs"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
node "$root/web/test/browser_test.mjs" "$npm_dir/node_modules" "$address" "$work/profile" | tee "$work/browser.log"
set -e
passed=$((passed + $(sed -n 's/^browser: \([0-9]*\) passed.*/\1/p' "$work/browser.log" | tail -n 1)))
browser_failed=$(sed -n 's/^browser: [0-9]* passed, \([0-9]*\) failed/\1/p' "$work/browser.log" | tail -n 1)
[ -n "$browser_failed" ] || browser_failed=1  # the browser test died before its last line
failed=$((failed + browser_failed))

# What the browser build does differently, unit-tested under node (web/test/unit).
web_build=$(dirname "$site")
if cmake --build "$web_build" --target grocer_web_tests -j "${GROCER_JOBS:-6}" >"$work/unit-build.log" 2>&1 &&
  (cd "$web_build" && node --no-experimental-fetch grocer_web_tests.js) >"$work/unit.log" 2>&1; then
  echo "ok   the web build's unit tests pass under node: $(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$work/unit.log")"
  passed=$((passed + 1))
else
  echo "FAIL the web build's unit tests under node:"
  grep -E "FAILED|Failure|error" "$work/unit-build.log" "$work/unit.log" | head -n 20
  failed=$((failed + 1))
fi

# The same runs in both builds dump the same state; only the assets' folder differs.
native_build="${GROCER_BUILD_DIR:-$root/build}"
if [ ! -x "$native_build/grocer" ]; then
  cmake -S "$root" -B "$native_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$native_build" -j "${GROCER_JOBS:-6}" --target grocer >/dev/null
fi
compare() {  # name, then the game's arguments; a script is named relative to web/test
  local name=$1
  shift
  local native_args=("$@") web_args=("$@") i
  for i in "${!native_args[@]}"; do
    if [ "${native_args[$i]}" = "--script" ]; then
      native_args[$i+1]="$root/web/test/${native_args[$i+1]}"
      web_args[$i+1]="/host/${web_args[$i+1]}"
    fi
  done
  "$native_build/grocer" --headless "${native_args[@]}" --dump-state --save-dir "$work/native-$name" 2>/dev/null |
    grep -v "wall time" >"$work/native-$name.json"
  (cd "$(dirname "$site")" && GROCER_HOST_DIR="$root/web/test" node --no-experimental-fetch grocer.js --headless \
     "${web_args[@]}" --dump-state --save-dir "/tmp/$name" 2>/dev/null) |
    grep -v "wall time" | sed "s|\"/assets/|\"$root/assets/|" >"$work/web-$name.json"
  if [ -s "$work/native-$name.json" ] && cmp -s "$work/native-$name.json" "$work/web-$name.json"; then
    echo "ok   the web build under node dumps the same state as the desktop build: $name"
    passed=$((passed + 1))
  else
    echo "FAIL the web build under node dumps another state than the desktop build: $name"
    diff "$work/native-$name.json" "$work/web-$name.json" | head -n 10
    failed=$((failed + 1))
  fi
}
compare "seed-3-120s" --seconds 120 --seed 3
compare "seed-7-first-shelf" --seed 7 --script first_shelf.txt
# The game plays itself from a fresh store to its last stage (about 50 minutes of game time).
compare "seed-3-autoplay" --autoplay --seconds 4000 --seed 3

# A session recorded by the desktop build replays in the web build without diverging.
"$native_build/grocer" --headless --autoplay --seconds 300 --seed 5 --record "$work/session.rec" \
  --save-dir "$work/native-record" >/dev/null 2>&1
replayed=$(cd "$(dirname "$site")" && GROCER_HOST_DIR="$work" node --no-experimental-fetch grocer.js \
  --replay /host/session.rec 2>&1 | tail -n 1)
if [[ "$replayed" == *"with no divergence"* ]]; then
  echo "ok   a desktop recording replays in the web build: ${replayed#grocer: }"
  passed=$((passed + 1))
else
  echo "FAIL a desktop recording does not replay in the web build: $replayed"
  failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
