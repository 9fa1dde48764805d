#!/usr/bin/env bash
# Set-up for both builds: installs missing tools (as root), generates the
# ru_RU.UTF-8 locale Wine needs for code page 1251, and builds the static
# Windows libraries once into build/deps/win64. A second run only checks.
#
#   scripts/setup.sh            everything
#   scripts/setup.sh --system   only packages and locale (needs root if anything is missing)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEPS=$ROOT/build/deps
PREFIX=$DEPS/win64
STAMP=$PREFIX/.built
# Bump when the way the libraries are built changes, so caches rebuild.
RECIPE=1
MINGW=x86_64-w64-mingw32
JOBS=$(nproc)
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
  # Windows cross build: posix-thread compilers, widl, Wine's IDL files
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libwine-dev
  python3  # build steps: the tree's bitmaps and cursors, the build time stamp
  # running Windows tests: 64-bit Wine, a virtual display, the Russian locale
  wine64 xvfb locales
  # screenshots of the running console and the demos
  imagemagick x11-utils
  # without recommends these are what Wine's X11 driver and text drawing use
  fonts-wine fonts-liberation libxrender1 libxrandr2 libxi6 libxcursor1
  libxcomposite1 libxinerama1 libxfixes3 libxxf86vm1
  # native build: sanitizers, libFuzzer, GoogleTest sources, benchmark reference
  cmake ninja-build make clang libclang-rt-14-dev googletest libpugixml-dev zlib1g-dev
  # apt-get source and unpacking
  dpkg-dev xz-utils
)

log() { printf 'setup: %s\n' "$*" >&2; }
die() { log "$*"; exit 1; }
is_root() { [[ $(id -u) -eq 0 ]]; }

installed() {
  [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null) == ii* ]]
}

install_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    installed "$p" || missing+=("$p")
  done
  ((${#missing[@]} == 0)) && return 0
  is_root || die "missing packages (${missing[*]}): run this as root, e.g. sudo $0"
  log "installing ${missing[*]}"
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

ensure_locale() {
  locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' && return 0
  is_root || die "locale ru_RU.UTF-8 is missing: run this as root"
  log "generating ru_RU.UTF-8"
  if grep -q '^[# ]*ru_RU.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    sed -i 's/^[# ]*\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  else
    echo 'ru_RU.UTF-8 UTF-8' >>/etc/locale.gen
  fi
  locale-gen >/dev/null
}

# deb-src stanzas for Debian's own archives, derived from the machine's deb822
# sources: same URIs, suites and components, signed by the Debian keyring.
SRC_LIST=/etc/apt/sources.list.d/quorvenda-src.sources

derive_src_stanzas() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != "$SRC_LIST" ]] || continue
    awk '
      function flush(   k, n, i, t, deb, src) {
        if (nkeys == 0) return
        n = split(v["types"], t, /[ \t]+/)
        for (i = 1; i <= n; i++) { if (t[i] == "deb") deb = 1; if (t[i] == "deb-src") src = 1 }
        if (deb && !src && tolower(v["enabled"]) != "no" && v["signed-by"] ~ /^\/[^ ]*debian-archive-keyring[^ ]*$/) {
          print "Types: deb-src"
          for (i = 1; i <= nkeys; i++) {
            k = keys[i]
            if (k != "types" && k != "enabled" && k != "architectures") print names[k] ": " v[k]
          }
          print ""
        }
        delete v; delete names; nkeys = 0
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { if (last != "") { sub(/^[ \t]+/, ""); v[last] = v[last] " " $0 }; next }
      {
        i = index($0, ":"); if (i == 0) next
        name = substr($0, 1, i - 1); k = tolower(name); val = substr($0, i + 1)
        sub(/^[ \t]+/, "", val); sub(/[ \t]+$/, "", val)
        if (!(k in v)) keys[++nkeys] = k
        v[k] = val; names[k] = name; last = k
      }
      END { flush() }
    ' "$f"
  done
}

ensure_deb_src() {
  local want
  want=$(derive_src_stanzas)
  if [[ -n $want ]] && ! { [[ -f $SRC_LIST ]] && [[ $(cat "$SRC_LIST") == "$want" ]]; }; then
    is_root || die "source packages need a deb-src entry: run this as root"
    log "adding deb-src entries in $SRC_LIST"
    printf '%s\n' "$want" >"$SRC_LIST"
    apt-get update -qq
  fi
  if [[ -z $(apt-cache showsrc zlib 2>/dev/null) ]]; then
    [[ -n $want || -f $SRC_LIST ]] || log "no Debian archive found in /etc/apt/sources.list.d/*.sources"
    is_root || die "no source package index: run this as root"
    apt-get update -qq
  fi
}

build_windows_libs() {
  if [[ -f $STAMP ]] && grep -qx "recipe=$RECIPE" "$STAMP"; then
    return 0
  fi
  ensure_deb_src
  log "building zlib, minizip and libjpeg-turbo for Windows into $PREFIX"
  local src=$DEPS/src
  rm -rf "$src" "$PREFIX"
  mkdir -p "$src" "$PREFIX/include/minizip" "$PREFIX/lib"
  fetch_source "$src" zlib
  fetch_source "$src" libjpeg-turbo
  local zsrc jsrc
  zsrc=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name 'zlib-*' | head -n1)
  jsrc=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
  [[ -d $zsrc && -d $jsrc ]] || die "source packages did not unpack in $src"

  # zlib: the static library only (the source package lacks the DLL's resource file).
  local zsrcs=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback
               inffast inflate inftrees trees uncompr zutil)
  build_static "$zsrc" "$DEPS/obj/zlib" "$PREFIX/lib/libz.a" "-I$zsrc" "${zsrcs[@]/#/$zsrc/}"
  cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$PREFIX/include/"

  # minizip from zlib's contrib, with the Win32 file functions.
  local m=$zsrc/contrib/minizip
  build_static "$m" "$DEPS/obj/minizip" "$PREFIX/lib/libminizip.a" "-I$PREFIX/include" \
    "$m/ioapi" "$m/zip" "$m/unzip" "$m/iowin32"
  cp "$m/ioapi.h" "$m/zip.h" "$m/unzip.h" "$m/iowin32.h" "$PREFIX/include/minizip/"

  # libjpeg-turbo: its own CMake build with our toolchain, static library only.
  local jb=$DEPS/obj/jpeg
  cmake -S "$jsrc" -B "$jb" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" >"$DEPS/jpeg-configure.log" 2>&1 ||
    { cat "$DEPS/jpeg-configure.log" >&2; die "libjpeg-turbo configure failed"; }
  cmake --build "$jb" --target jpeg-static -j "$JOBS" >"$DEPS/jpeg-build.log" 2>&1 ||
    { cat "$DEPS/jpeg-build.log" >&2; die "libjpeg-turbo build failed"; }
  cp "$jb/libjpeg.a" "$PREFIX/lib/"
  cp "$jsrc/jpeglib.h" "$jsrc/jmorecfg.h" "$jsrc/jerror.h" "$jb/jconfig.h" "$PREFIX/include/"

  {
    echo "recipe=$RECIPE"
    cat "$src/versions"
  } >"$STAMP"
  rm -rf "$src" "$DEPS/obj"
}

# fetch_source DIR PKG: unpacks the newest version of source package PKG whose
# files can be downloaded (a mirror may list a version it does not serve).
fetch_source() {
  local dir=$1 pkg=$2 v versions=() sorted=() i
  mapfile -t versions < <(apt-cache showsrc "$pkg" | awk '/^Version:/ { print $2 }' | sort -u)
  for v in "${versions[@]}"; do  # newest first, by Debian's version order
    for ((i = 0; i < ${#sorted[@]}; i++)); do
      dpkg --compare-versions "$v" gt "${sorted[i]}" && break
    done
    sorted=("${sorted[@]:0:i}" "$v" "${sorted[@]:i}")
  done
  local sandbox=()
  is_root && sandbox=(-o APT::Sandbox::User=root)
  for v in "${sorted[@]}"; do
    if (cd "$dir" && apt-get source -qq "${sandbox[@]}" "$pkg=$v") >>"$dir/apt-source.log" 2>&1; then
      echo "$pkg=$v" >>"$dir/versions"
      return 0
    fi
    log "could not download $pkg $v"
  done
  cat "$dir/apt-source.log" >&2
  die "apt-get source $pkg failed"
}

# build_static SRCDIR OBJDIR ARCHIVE CFLAGS SOURCE... (sources without .c)
build_static() {
  local dir=$1 obj=$2 archive=$3 cflags=$4
  shift 4
  mkdir -p "$obj"
  local s pids=() objs=()
  for s in "$@"; do
    objs+=("$obj/$(basename "$s").o")
    # shellcheck disable=SC2086
    "$MINGW-gcc-posix" -O2 $cflags -c "$s.c" -o "$obj/$(basename "$s").o" &
    pids+=($!)
    if ((${#pids[@]} >= JOBS)); then wait "${pids[0]}" || die "compiling in $dir failed"; pids=("${pids[@]:1}"); fi
  done
  for s in "${pids[@]}"; do wait "$s" || die "compiling in $dir failed"; done
  rm -f "$archive"
  "$MINGW-ar" rcs "$archive" "${objs[@]}"
}

install_packages
ensure_locale
[[ ${1:-} == --system ]] && exit 0
build_windows_libs
