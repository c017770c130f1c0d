# The browser build: the same engine and game compiled to WebAssembly with emscripten, its SDL2,
# Box2D and other libraries built from Debian's source packages (scripts/web.sh builds them into
# a prefix and configures this build with `emcmake cmake -DHEXGUN_WEB=ON`).
#
# Differences from the desktop build, all here or in the web sections of the folders' files:
# - no tests, benchmarks or asset tools: the art and sounds come from a native build's `assets`
#   folder (HEXGUN_NATIVE_ASSETS), packed with the scene, the levels and the font into
#   hexgun.data, which the page loads into the virtual file system under /hexgun;
# - the font is packed (no fontconfig); the settings folder persists in the browser's storage;
# - the page (web/) is copied next to hexgun.js and hexgun.wasm, in HEXGUN_WEB_OUT.
if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "HEXGUN_WEB needs emscripten's toolchain: configure with `emcmake cmake` "
                        "(scripts/web.sh does)")
endif()

set(HEXGUN_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(HEXGUN_BENCHMARKS OFF CACHE BOOL "Build the benchmarks" FORCE)
set(HEXGUN_NATIVE_ASSETS "" CACHE PATH "The `assets` folder a native build's tools wrote")
set(HEXGUN_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The font packed with the page (it must cover the game's Chinese labels)")
set(HEXGUN_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page and its files are written")
foreach(input IN ITEMS "${HEXGUN_NATIVE_ASSETS}/sprites/sprites.json" "${HEXGUN_WEB_FONT}")
    if(NOT EXISTS "${input}")
        message(FATAL_ERROR "the browser build needs ${input} (HEXGUN_NATIVE_ASSETS, HEXGUN_WEB_FONT)")
    endif()
endforeach()

# Where the packed files sit in the page's file system.
set(HEXGUN_WEB_ROOT "/hexgun")
set(HEXGUN_WEB_ASSET_DIR "${HEXGUN_WEB_ROOT}/assets")
set(HEXGUN_WEB_PACKED_FONT "${HEXGUN_WEB_ROOT}/fonts/game.ttc")

# Throws must throw (without this every throw aborts); emscripten's SDL 1 stays out, its own
# headers would shadow SDL2's.
# libc++ 13 has only the experimental coroutine header, which clang 14 takes with a warning.
add_compile_options(-fexceptions -sUSE_SDL=0 -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sUSE_SDL=0)

# The libraries from the prefix build their static flavours only.
if(NOT TARGET zstd::libzstd_shared)
    add_library(zstd::libzstd_shared ALIAS zstd::libzstd_static)
endif()

# The SDL libraries from the prefix are static: their plain target names are given to the
# static ones. SDL2_image's package file asks for libpng although its PNG reader here is
# stb_image, built in: a stand-in target answers for it.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2 REQUIRED)
foreach(lib IN ITEMS SDL2_image SDL2_ttf SDL2_mixer)
    find_package(${lib} REQUIRED)
    if(NOT TARGET ${lib}::${lib})
        add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
    endif()
endforeach()

# The art and sounds are made natively; the web build has nothing to run for them.
add_custom_target(assets)
