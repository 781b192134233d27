#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site/ (the page, its .js, .wasm and
# .data, the manifest, icon and offline cache), setting the machine up first (tools/web-setup.sh).
#   tools/web.sh           build only
#   tools/web.sh serve     build, then serve build-web/site on 127.0.0.1 and print the address
#                          (GROCER_WEB_PORT picks the port, default 8027)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(bash "$root/tools/web-setup.sh" | tail -n 1)
build="${GROCER_WEB_BUILD_DIR:-$root/build-web}"
export NODE_PATH=/usr/share/nodejs  # emscripten's tools find Debian's acorn here

if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q "GROCER_WEB_PREFIX:PATH=$prefix\$" "$build/CMakeCache.txt"; then
  emcmake cmake -S "$root/web" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGROCER_WEB_PREFIX:PATH="$prefix" >/dev/null
fi
cmake --build "$build" -j "${GROCER_JOBS:-6}"

# The site: our own page and what it loads. The offline cache names the build in its version,
# so a new build replaces the old files on the next visit.
site="$build/site"
mkdir -p "$site"
cp "$build/grocer.js" "$build/grocer.wasm" "$build/grocer.data" "$site/"
cp "$root/web/index.html" "$root/web/manifest.webmanifest" "$root/web/icon.svg" "$site/"
version=$(cat "$site/grocer.js" "$site/grocer.wasm" "$site/grocer.data" "$root"/web/index.html | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" "$root/web/service-worker.js" > "$site/service-worker.js"
echo "web build: $site"

if [ "${1:-}" = "serve" ]; then
  exec node "$root/web/serve.mjs" "$site" "${GROCER_WEB_PORT:-8027}"
fi
