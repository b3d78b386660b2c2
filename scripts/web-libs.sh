#!/usr/bin/env bash
# Builds the C libraries of the browser build from Debian's source packages with emscripten,
# once, into a cache outside the build tree. The cache folder is named after the source
# versions, the compiler and this recipe, so a change to any of them builds a fresh set and a
# later run with the same ones reuses it. Prints the cache folder (the install prefix) last.
#
#   scripts/web-libs.sh            build what is missing, print the prefix
#   scripts/web-libs.sh --key      print the key alone
#
# Needs emscripten, dpkg-dev and tcl (scripts/web.sh installs them) and Debian's source
# packages (scripts/web-sources.sh adds them when apt has none).
source "$(dirname "$0")/lib/on-error.sh"

# Source package, in the order their dependencies need.
SOURCES=(zlib libpng1.6 libjpeg-turbo freetype libogg libvorbis mpg123 sqlite3 openssl nlohmann-json3
         libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf)

source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/{print $2}' | sort -V | tail -1
}

key() {
  {
    for s in "${SOURCES[@]}"; do echo "$s $(source_version "$s")"; done
    emcc --version 2>/dev/null | head -1
    cat "$0"
  } | sha256sum | cut -c1-16
}

step "finding the source packages"
[ -n "$(source_version libsdl2)" ] || "$(dirname "$0")/web-sources.sh" >&2
KEY=$(key)
if [ "${1:-}" = "--key" ]; then
  echo "$KEY"
  exit 0
fi

CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/quillomat-web
PREFIX=$CACHE/$KEY
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

for s in "${SOURCES[@]}"; do
  [ -n "$(source_version "$s")" ] || { echo "web-libs: apt knows no source package $s" >&2; exit 1; }
done
step "building the libraries into $PREFIX"

# Installed straight into the prefix (the libraries' CMake and pkg-config files name it), and
# marked complete only at the end: a prefix without the mark is a broken run, built again.
WORK=$CACHE/$KEY.work
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK/src" "$PREFIX/lib" "$PREFIX/include"
P=$PREFIX
JOBS=$(nproc)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Emscripten's own cache is Debian's frozen one; nothing here asks it for a port.
export EM_FROZEN_CACHE=1
start=$(date +%s)

fetch() { # source package -> its unpacked folder
  local d=$WORK/src/$1
  mkdir -p "$d"
  # apt checks every file against the signed index as it downloads; an upstream signature
  # that the archive lists but no longer serves fails the download, not the source, so the
  # unpacking does without it.
  (cd "$d" && { apt-get source -qq --download-only "$1" >/dev/null 2>&1 || true; } &&
   dpkg-source --no-check -x ./*.dsc >/dev/null)
  find "$d" -mindepth 1 -maxdepth 1 -type d | head -1
}

# CMake for emscripten, with our prefix searchable beside the sysroot. Built for size: the
# page downloads all of it before the first frame.
ecmake() { # src build args...
  local src=$1 build=$2
  shift 2
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$P" \
    -DCMAKE_PREFIX_PATH="$P" -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$build" -j"$JOBS"
  cmake --install "$build"
}

build_zlib() {
  local s; s=$(fetch zlib)
  # Debian's tarball lacks a file that zlib's CMake build wants; its own configure is fine.
  (cd "$s" && CFLAGS=-Os emconfigure ./configure --static --prefix="$P" && emmake make -j"$JOBS" libz.a && emmake make install)
}

build_libpng() {
  local s; s=$(fetch libpng1.6)
  ecmake "$s" "$s/b" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"
}

build_jpeg() {
  local s; s=$(fetch libjpeg-turbo)
  # Plain C: the SIMD parts are x86 and ARM assembly. Its type-size checks read 9 under this
  # emcc like every CMake one (see TYPE_SIZES below): wasm32's sizes are given.
  ecmake "$s" "$s/b" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_JAVA=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DHAVE_SIZE_T=1 -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=1 -DUNSIGNED_LONG=4
}

build_freetype() {
  local s; s=$(fetch freetype)
  # The game's fonts are OpenType (CFF) outlines: the drivers of other font formats stay out.
  cat >"$s/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  # FreeType's own copy of zlib would clash with libz.a when the game links both.
  ecmake "$s" "$s/b" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"
}

# CMake's type-size checks read 9 for every size under this emcc: give it wasm32's sizes.
TYPE_SIZES=()
for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 UINT64:8 U_INT64:8 \
         SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
  TYPE_SIZES+=("-DHAVE_${t%%:*}_SIZE=1" "-D${t%%:*}_SIZE=${t##*:}")
done

build_ogg() {
  local s; s=$(fetch libogg)
  ecmake "$s" "$s/b" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${TYPE_SIZES[@]}"
}

build_vorbis() {
  local s; s=$(fetch libvorbis)
  ecmake "$s" "$s/b" -DBUILD_TESTING=OFF "${TYPE_SIZES[@]}"
}

build_mpg123() {
  local s; s=$(fetch mpg123)
  # The library alone, plain C decoders (no assembly). Its config.sub knows no emscripten, so
  # the host is named as plain wasm32 Linux: cross mode is all configure needs from it.
  (cd "$s" && CFLAGS=-Os emconfigure ./configure --host=wasm32-unknown-linux-gnu --prefix="$P" \
     --disable-shared --enable-static --with-cpu=generic_fpu --enable-modules=no \
     --with-default-audio=dummy --with-audio=dummy &&
   emmake make -j"$JOBS" src/libmpg123/libmpg123.la &&
   mkdir -p "$P/lib/pkgconfig" &&
   cp src/libmpg123/.libs/libmpg123.a "$P/lib/" &&
   cp src/libmpg123/mpg123.h src/libmpg123/fmt123.h "$P/include/" &&
   cp libmpg123.pc "$P/lib/pkgconfig/")
}

build_sqlite() {
  local s; s=$(fetch sqlite3)
  # The amalgamation is generated by a native build step (tcl), then compiled with emcc.
  (cd "$s" && mkdir -p native && cd native && ../configure >/dev/null && make -j"$JOBS" sqlite3.c >/dev/null &&
   # Without the parts the game never calls (its SQL is plain UTF-8 tables and pragmas).
   emcc -Os -c sqlite3.c -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED \
     -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_JSON -DSQLITE_OMIT_UTF16 \
     -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_GET_TABLE \
     -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_MAX_EXPR_DEPTH=0 -o sqlite3.o &&
   emar rcs "$P/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$P/include/")
}

build_openssl() {
  local s; s=$(fetch openssl)
  # libcrypto alone (the signing's SHA-256 and base64): no assembly, threads or engines.
  # OpenSSL's own Configure takes the emscripten tools by name (emconfigure would prefix them).
  (cd "$s" && ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine \
     no-afalgeng no-async no-tests no-ui-console --prefix="$P" \
     CC=emcc AR=emar RANLIB=emranlib CFLAGS=-Os &&
   make -j"$JOBS" build_generated && make -j"$JOBS" libcrypto.a &&
   cp libcrypto.a "$P/lib/" && mkdir -p "$P/include/openssl" &&
   cp include/openssl/*.h "$P/include/openssl/")
}

build_json() {
  local s; s=$(fetch nlohmann-json3)
  ecmake "$s" "$s/b" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_sdl2() {
  local s; s=$(fetch libsdl2)
  # Video, audio, events and timers: no joystick, haptic, sensor or power subsystems.
  ecmake "$s" "$s/b" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF
}

build_sdl2_image() {
  local s; s=$(fetch libsdl2-image)
  ecmake "$s" "$s/b" -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_JPG_SHARED=OFF -DJPEG_LIBRARY="$P/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$P/include" \
    -DPNG_LIBRARY="$P/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$P/include" \
    -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"
}

build_sdl2_mixer() {
  local s; s=$(fetch libsdl2-mixer)
  # The decoders SDL_mixer carries inside its source: stb_vorbis for OGG, dr_mp3 for MP3.
  ecmake "$s" "$s/b" -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF
}

build_sdl2_ttf() {
  local s; s=$(fetch libsdl2-ttf)
  ecmake "$s" "$s/b" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_LIBRARY="$P/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$P/include/freetype2" \
    -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"
}

run() { # step: logged to its own file, its tail shown on failure
  local log=$WORK/$1.log t0; t0=$(date +%s)
  if "build_$1" >"$log" 2>&1; then
    echo "web-libs: $1 built in $(( $(date +%s) - t0 )) s" >&2
  else
    echo "web-libs: $1 failed; the end of $log:" >&2
    tail -30 "$log" >&2
    return 1
  fi
}

# SDL2's configure is most of the time (hundreds of one-at-a-time checks): it runs beside the
# chain of small libraries, and the SDL satellites follow once both are in.
pids=()
run sdl2 & pids+=($!)
(run zlib && run libpng && run freetype) & pids+=($!)
(run ogg && run vorbis) & pids+=($!)
(run mpg123 && run sqlite) & pids+=($!)
run jpeg & pids+=($!)
(run openssl && run json) & pids+=($!)
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ $status -eq 0 ] || exit 1
pids=()
run sdl2_image & pids+=($!)
run sdl2_mixer & pids+=($!)
run sdl2_ttf & pids+=($!)
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ $status -eq 0 ] || exit 1

for s in "${SOURCES[@]}"; do echo "$s $(source_version "$s")"; done >"$P/VERSIONS"
echo "web-libs: all built in $(( $(date +%s) - start )) s on $JOBS cores" >&2
touch "$PREFIX/.complete"
rm -rf "$WORK"
echo "$PREFIX"
