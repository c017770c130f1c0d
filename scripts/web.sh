#!/usr/bin/env bash
# Builds Hexgun for the browser (WebAssembly) into build-web/ and, with --serve, serves it on
# 127.0.0.1 and prints the address.
#
#   scripts/web.sh            install what is missing, build the libraries once, build the game
#   scripts/web.sh --serve    the same, then serve build-web/ until interrupted
#
# Debian's emscripten cannot fetch its own SDL ports, so SDL2 (with image, ttf, mixer), Box2D,
# freetype, zlib, zstd and pugixml are built from Debian's source packages into
# build-web-deps/prefix, once: a present prefix is reused (delete build-web-deps/ to rebuild).
# The art and sound generators are native build tools: they are built and run natively
# (build-web/native) and their output is packed with the scene, the levels and the font.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
serve=false
for arg in "$@"; do
    case "$arg" in
    --serve) serve=true ;;
    *) echo "usage: scripts/web.sh [--serve]" >&2; exit 2 ;;
    esac
done

deps="$root/build-web-deps"
prefix="$deps/prefix"
out="$root/build-web"
jobs=3
# Debian's emscripten finds its JavaScript modules (acorn, terser...) here.
export NODE_PATH=/usr/share/nodejs

# Installing and adding package sources need root: sudo when not root.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "hexgun: need root or sudo to run: $*" >&2
        exit 1
    fi
}

# The native packages (the desktop build's, for the asset tools) and the web tool chain.
install_packages() {
    scripts/install-deps.sh
    local wanted=(emscripten chromium dpkg-dev nodejs npm python3 xz-utils)
    local missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    # nodesource's nodejs carries npm itself.
    if command -v npm >/dev/null; then missing=("${missing[@]/npm/}"); fi
    missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "hexgun: installing ${missing[*]}" >&2
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Source packages come from the suites the binary packages come from.
enable_sources() {
    if apt-get source --print-uris -q zlib >/dev/null 2>&1 &&
        [ -n "$(apt-get source --print-uris -q zlib 2>/dev/null | grep "'")" ]; then
        return 0
    fi
    echo "hexgun: adding deb-src entries for Debian's source packages" >&2
    local list=/etc/apt/sources.list.d/hexgun-deb-src.sources
    local suites
    suites="$(. /etc/os-release && echo "$VERSION_CODENAME $VERSION_CODENAME-updates")"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$suites" | as_root tee "$list" >/dev/null
    as_root apt-get update -q
}

# One CMake library into the prefix, unless an earlier run finished it. USE_SDL=0 keeps
# emscripten's own SDL 1 headers off the include path, where they would shadow SDL2's.
cmake_dep() {
    local name="$1" source="$2"
    shift 2
    [ -f "$deps/done/$name" ] && return 0
    echo "hexgun: building $name for the web" >&2
    emcmake cmake -S "$source" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_C_FLAGS=-sUSE_SDL=0 -DCMAKE_CXX_FLAGS=-sUSE_SDL=0 \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$deps/log/$name.log" 2>&1 ||
        { tail -30 "$deps/log/$name.log" >&2; exit 1; }
    cmake --build "$deps/build/$name" --parallel $jobs >>"$deps/log/$name.log" 2>&1 &&
        cmake --install "$deps/build/$name" >>"$deps/log/$name.log" 2>&1 ||
        { tail -30 "$deps/log/$name.log" >&2; exit 1; }
    touch "$deps/done/$name"
}

source_dir() { find "$deps/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

build_deps() {
    [ -f "$prefix/.complete" ] && return 0
    local started=$SECONDS
    mkdir -p "$deps/src" "$deps/log" "$deps/done" "$prefix/include"
    if [ ! -f "$deps/done/sources" ]; then
        enable_sources
        rm -rf "$deps/src" && mkdir -p "$deps/src"
        (cd "$deps/src" && apt-get source -q libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d \
            freetype zlib libzstd pugixml >"$deps/log/sources.log" 2>&1) ||
            { tail -20 "$deps/log/sources.log" >&2; exit 1; }
        touch "$deps/done/sources"
    fi

    # zlib's CMake file names Windows sources Debian's tarball leaves out; its own configure serves.
    if [ ! -f "$deps/done/zlib" ]; then
        echo "hexgun: building zlib for the web" >&2
        (cd "$(source_dir zlib)" && emconfigure ./configure --static --prefix="$prefix" &&
            emmake make -j$jobs libz.a && emmake make install) >"$deps/log/zlib.log" 2>&1 ||
            { tail -30 "$deps/log/zlib.log" >&2; exit 1; }
        touch "$deps/done/zlib"
    fi
    cmake_dep zstd "$(source_dir libzstd)/build/cmake" -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF \
        -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON -DZSTD_MULTITHREAD_SUPPORT=OFF -DZSTD_LEGACY_SUPPORT=OFF
    cmake_dep pugixml "$(source_dir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
    cmake_dep box2d "$(source_dir box2d)" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF \
        -DBOX2D_BUILD_DOCS=OFF
    cmake_dep freetype "$(source_dir freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
    cmake_dep sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
        -DSDL_THREADS=OFF
    cmake_dep sdl2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF \
        -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
    cmake_dep sdl2_ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2TTF_HARFBUZZ=OFF
    cmake_dep sdl2_mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
        -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON

    # Header-only libraries: the installed Debian headers and package files serve as they are.
    cp -r /usr/include/glm /usr/include/nlohmann "$prefix/include/"
    mkdir -p "$prefix/share/cmake"
    cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/glm "$prefix/share/cmake/"
    rm -rf "$deps/build" "$deps/src" "$deps/done"
    echo "hexgun: web libraries built in $((SECONDS - started)) s" >&2
    touch "$prefix/.complete"
}

# The art and sounds, drawn and synthesised by the native tools.
build_assets() {
    cmake -S . -B "$out/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHEXGUN_TESTS=OFF \
        -DHEXGUN_BENCHMARKS=OFF >/dev/null
    cmake --build "$out/native" --target assets --parallel $jobs >"$out/native.log" 2>&1 ||
        { tail -30 "$out/native.log" >&2; exit 1; }
}

build_game() {
    emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHEXGUN_WEB=ON \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DHEXGUN_NATIVE_ASSETS="$out/native/assets" -DHEXGUN_WEB_OUT="$out" >/dev/null
    cmake --build "$out/cmake" --target hexgun hexgun_node --parallel $jobs
}

# puppeteer-core for the browser test, in web/node_modules (ignored by git).
install_node_packages() {
    [ -d web/node_modules/puppeteer-core ] && return 0
    (cd web && npm install --no-audit --no-fund --loglevel=error)
}

install_packages
build_deps
build_assets
build_game
install_node_packages
echo "hexgun: the browser build is in build-web/ (index.html)" >&2

if $serve; then
    port="${HEXGUN_WEB_PORT:-8080}"
    echo "hexgun: serving build-web/ at http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
