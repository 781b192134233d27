#!/usr/bin/env bash
# Prepares the machine for the web build: installs emscripten, chromium and the tools around them
# from Debian, fetches the Debian source packages of SDL2, Recast/Detour, imgui and SQLite, and
# builds them for WebAssembly into a cache outside the clone, keyed by their versions, so that
# later runs (and CI) reuse it. Prints the cache's prefix on its last line.
# Safe to run again: what is there is kept.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(emscripten chromium tcl dpkg-dev libstb-dev fonts-dejavu-core nlohmann-json3-dev libglm-dev nodejs cmake googletest)
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with Debian's npm package, or inside a nodejs package that bundles it.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# The source packages come from the same archive as the binary ones.
src_list=/etc/apt/sources.list.d/grocer-web-src.sources
if ! grep -rqs "^Types: deb-src" /etc/apt/sources.list.d/ && ! grep -qs "^deb-src" /etc/apt/sources.list; then
  "${sudo_cmd[@]}" tee "$src_list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo_cmd[@]}" apt-get update -qq
fi

source_version() {  # the version apt-get source fetches for a source package: its .dsc's name
  apt-get source --print-uris -qq "$1" 2>/dev/null | sed -n "s/^'[^']*\/$1_\([^']*\)\.dsc'.*/\1/p" | head -n 1 | sed 's/%2[bB]/+/g'
}
sources=(libsdl2 recastnavigation imgui sqlite3 glibc)
key="emcc-$(cat /usr/share/emscripten/emscripten-version.txt | tr -d '"\n')"
for s in "${sources[@]}"; do
  v=$(source_version "$s")
  [ -n "$v" ] || { echo "web-setup: apt-cache knows no source package $s (is the deb-src entry there?)" >&2; exit 1; }
  key+="_$s-$v"
done
key=$(echo "$key" | tr ':~+' '---')

if [ -n "${GROCER_WEB_CACHE:-}" ]; then
  cache_root=$GROCER_WEB_CACHE
elif [ "$(id -u)" -eq 0 ]; then
  cache_root=/var/cache/grocer-web
else
  cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/grocer-web
fi
prefix=$cache_root/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

jobs=${GROCER_JOBS:-6}
work=$cache_root/work-$key
mkdir -p "$work" "$prefix/lib" "$prefix/include"
cd "$work"
# glibc's source is large and only its single-precision maths is used: fetched, not unpacked whole.
[ -f "$work/.fetched" ] || {
  apt-get source -qq "${sources[@]:0:4}" >&2
  apt-get source -qq --download-only glibc >&2
  touch "$work/.fetched"
}
# emscripten's tools find Debian's acorn and friends here.
export NODE_PATH=/usr/share/nodejs
log=$work/build.log
echo "web-setup: building the web libraries into $prefix (log: $log)" >&2

# Each library is built once; a run stopped halfway goes on from the next one.
built() { [ -f "$prefix/.built-$1" ]; }

# SDL2: static, without threads (the web build runs on the page's one thread).
if ! built sdl2; then
sdl_src=$(ls -d "$work"/libsdl2-[0-9]*/)
emcmake cmake -S "$sdl_src" -B "$work/sdl-build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF >>"$log" 2>&1
cmake --build "$work/sdl-build" -j "$jobs" >>"$log" 2>&1
cmake --install "$work/sdl-build" >>"$log" 2>&1
touch "$prefix/.built-sdl2"
fi

# Recast/Detour: the libraries only.
if ! built recast; then
recast_src=$(ls -d "$work"/recastnavigation-[0-9]*/)
emcmake cmake -S "$recast_src" -B "$work/recast-build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF -DBUILD_SHARED_LIBS=OFF >>"$log" 2>&1
cmake --build "$work/recast-build" -j "$jobs" >>"$log" 2>&1
cmake --install "$work/recast-build" >>"$log" 2>&1
touch "$prefix/.built-recast"
fi

# imgui's core, built as Debian builds it: stb's rectangle packer and font rasteriser come from
# Debian's stb headers, compiled once into the library here.
if ! built imgui; then
imgui_src=$(ls -d "$work"/imgui-[0-9]*/)
mkdir -p "$prefix/include/imgui" "$prefix/include/stb" "$work/imgui-build"
cp "$imgui_src"/imgui.h "$imgui_src"/imgui_internal.h "$imgui_src"/imconfig.h \
   "$imgui_src"/imstb_textedit.h "$prefix/include/imgui/"
cp /usr/include/stb/stb_truetype.h /usr/include/stb/stb_rect_pack.h \
   /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
imgui_flags=(-O2 -I"$imgui_src" -I"$prefix/include"
  -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION -DIMGUI_STB_RECT_PACK_FILENAME="<stb/stb_rect_pack.h>"
  -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION -DIMGUI_STB_TRUETYPE_FILENAME="<stb/stb_truetype.h>")
for f in imgui imgui_draw imgui_tables imgui_widgets; do
  em++ "${imgui_flags[@]}" -c "$imgui_src/$f.cpp" -o "$work/imgui-build/$f.o" >>"$log" 2>&1
done
# The packer first: the font rasteriser brings a stand-in packer of its own when it sees none.
printf '#define STB_RECT_PACK_IMPLEMENTATION\n#include <stb/stb_rect_pack.h>\n#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n' \
  > "$work/imgui-build/stb_impl.c"
emcc -O2 -I"$prefix/include" -c "$work/imgui-build/stb_impl.c" -o "$work/imgui-build/stb_impl.o" >>"$log" 2>&1
rm -f "$prefix/lib/libimgui.a"
emar rcs "$prefix/lib/libimgui.a" "$work"/imgui-build/*.o
touch "$prefix/.built-imgui"
fi

# SQLite: the amalgamation, without threads (the web build has one).
if ! built sqlite3; then
sqlite_src=$(ls -d "$work"/sqlite3-[0-9]*/)
mkdir -p "$work/sqlite-build"
(cd "$work/sqlite-build" && "$sqlite_src/configure" --disable-tcl >>"$log" 2>&1 && make -j "$jobs" sqlite3.c >>"$log" 2>&1)
cp "$work/sqlite-build/sqlite3.h" "$prefix/include/"
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=0 \
  -c "$work/sqlite-build/sqlite3.c" -o "$work/sqlite-build/sqlite3.o" >>"$log" 2>&1
rm -f "$prefix/lib/libsqlite3.a"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite-build/sqlite3.o"
touch "$prefix/.built-sqlite3"
fi

# glibc's single-precision sinf, cosf, sincosf, atan2f, asinf, acosf, atanf, tanf and cbrtf (Debian's patches
# leave them as released), compiled to stand in for the web C library's: the desktop build gets
# the same numbers from glibc itself. web/libm has what they need of glibc's internal headers.
if ! built glibc-maths; then
glibc_tar=$(ls "$work"/glibc_*.orig.tar.xz)
flt32=glibc-$(basename "$glibc_tar" | sed 's/^glibc_\(.*\)\.orig\.tar\.xz$/\1/')/sysdeps/ieee754/flt-32
tar -xJf "$glibc_tar" -C "$work" "$flt32"
mkdir -p "$work/libm-build"
for f in s_sinf s_cosf s_sincosf s_sincosf_data e_atan2f e_asinf e_acosf s_atanf s_tanf k_tanf s_cbrtf; do
  emcc -O2 -I"$root/web/libm" -I"$work/$flt32" -c "$work/$flt32/$f.c" -o "$work/libm-build/$f.o" >>"$log" 2>&1
done
emcc -O2 -c "$root/web/libm/math_err.c" -o "$work/libm-build/math_err.o" >>"$log" 2>&1
rm -f "$prefix/lib/libglibc-maths.a"
emar rcs "$prefix/lib/libglibc-maths.a" "$work"/libm-build/*.o
touch "$prefix/.built-glibc-maths"
fi

# The header-only libraries come straight from Debian's packages.
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
ln -sfn /usr/include/glm "$prefix/include/glm"

touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
