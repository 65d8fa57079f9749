#!/usr/bin/env bash
# Cross-builds, for 64-bit Windows, the libraries the program needs, from
# Debian's source packages, into one prefix in a cache folder outside the
# checkout. Each library is built once per source version and recipe: a stamp
# in the prefix names both, and a later run with the same stamp skips it.
#
#   scripts/windows-deps.sh [core|all]
#
# "core" builds what the core, the command-line tool and their tests link
# (expat, libcsv, FreeXL, GoogleTest) and the headers of the libraries the
# core opens at run time; "all" (the default) adds those libraries (curl with
# Windows' own TLS, libarchive, libcrypto) and Qt for the window.
#
# The cache is $TOLVANE_WINDOWS_CACHE, else ~/.cache/3dtolvane-windows.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scope="${1:-all}"
cache="${TOLVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/3dtolvane-windows}"
prefix="$cache/prefix"
sources="$cache/src"
builds="$cache/build"
logs="$cache/logs"
host=x86_64-w64-mingw32
jobs="$(nproc)"
mkdir -p "$prefix/.stamps" "$sources" "$builds" "$logs"

toolchain="$root/cmake/mingw-w64.cmake"
cross_cmake=(cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DTOLVANE_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix")

# The newest source version Debian offers whose files can be fetched (an
# index may name a version its mirror no longer holds); the stamp keeps the
# one built.
source_version() {
  local package="$1" version listing
  listing="$(apt-cache showsrc "$package" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -rV)"
  for version in $listing; do
    if (cd "$sources" && apt-get source -qq --download-only "$package=$version" \
      >"$logs/$package-source.log" 2>&1); then
      echo "$version"
      return
    fi
  done
}

# Unpacks a Debian source package (patches applied) once; prints its folder.
fetch_source() {
  local package="$1" version="$2" upstream folder
  upstream="${version#*:}"
  upstream="${upstream%-*}"
  folder="$sources/$package-$upstream"
  if [[ ! -d "$folder" ]]; then
    (cd "$sources" && apt-get source -qq "$package=$version" >>"$logs/$package-source.log" 2>&1) ||
      { echo "apt-get source $package=$version failed; see $logs/$package-source.log" >&2; exit 1; }
  fi
  echo "$folder"
}

# build_once NAME RECIPE FUNCTION: runs FUNCTION SOURCE-FOLDER unless the
# stamp for this source version and recipe is there.
step=0
build_once() {
  local package="$1" recipe="$2" build_function="$3" version stamp folder started
  step=$((step + 1))
  version="$(source_version "$package")"
  if [[ -z "$version" ]]; then
    echo "Debian offers no source package $package (is the deb-src list in place?)" >&2
    exit 1
  fi
  stamp="$prefix/.stamps/$package-$version-r$recipe"
  if [[ -e "$stamp" ]]; then
    echo "[$step/$total] $package $version: in the cache"
    return
  fi
  echo "[$step/$total] $package $version: building (log: $logs/$package.log)"
  started=$SECONDS
  folder="$(fetch_source "$package" "$version")"
  rm -f "$prefix/.stamps/$package"-*
  if ! "$build_function" "$folder" >"$logs/$package.log" 2>&1; then
    echo "  $package failed; the end of its log:" >&2
    tail -n 30 "$logs/$package.log" >&2
    exit 1
  fi
  touch "$stamp"
  echo "  $package built in $((SECONDS - started)) s"
}

# Debian's source packages need a deb-src list; added once, beside the
# existing binary one.
ensure_source_list() {
  local list=/etc/apt/sources.list.d/tolvane-debian-src.sources
  local known
  known="$(apt-cache showsrc expat 2>/dev/null || true)"
  if [[ "$known" == *Version:* ]]; then return; fi
  local sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: bookworm bookworm-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    "${sudo_cmd[@]}" tee "$list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
}

build_expat() {
  local src="$1/expat"
  [[ -f "$src/CMakeLists.txt" ]] || src="$1"
  "${cross_cmake[@]}" -S "$src" -B "$builds/expat" -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
    -DEXPAT_SHARED_LIBS=ON
  # Debian's patches test "XML_DTD == 1", as its autotools build defines it;
  # the CMake build defines it empty.
  sed -i 's/^#define XML_DTD$/#define XML_DTD 1/; s/^#define XML_NS$/#define XML_NS 1/' \
    "$builds/expat/expat_config.h"
  cmake --build "$builds/expat" -j "$jobs"
  cmake --install "$builds/expat"
}

# libcsv is one C file; its autotools build makes no DLL for MinGW.
build_libcsv() {
  mkdir -p "$prefix/include" "$prefix/lib" "$prefix/bin"
  $host-gcc-posix -O2 -shared -o "$prefix/bin/libcsv.dll" "$1/libcsv.c" -I"$1" \
    -Wl,--out-implib,"$prefix/lib/libcsv.dll.a"
  cp "$1/csv.h" "$prefix/include/"
}

# FreeXL is one C file. It converts an .xls's code pages with iconv, which
# Windows lacks; a small iconv over Windows' own code page functions
# (scripts/windows/iconv_shim) is built into the DLL in its place.
build_freexl() {
  local shim="$root/scripts/windows/iconv_shim" version
  version="$(basename "$1")"
  version="${version#freexl-}"
  mkdir -p "$builds/freexl" "$prefix/include" "$prefix/lib" "$prefix/bin"
  printf '#define VERSION "%s"\n' "$version" >"$builds/freexl/config.h"
  $host-gcc-posix -O2 -shared -o "$prefix/bin/libfreexl-1.dll" "$1/src/freexl.c" "$shim/iconv.c" \
    -I"$builds/freexl" -I"$shim" -I"$1/headers" -DDLL_EXPORT -lm \
    -Wl,--out-implib,"$prefix/lib/libfreexl.dll.a"
  cp "$1/headers/freexl.h" "$prefix/include/"
}

build_googletest() {
  "${cross_cmake[@]}" -S "$1" -B "$builds/googletest" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF
  cmake --build "$builds/googletest" -j "$jobs"
  cmake --install "$builds/googletest"
}

# Headers only: the core opens curl, libarchive and libcrypto when first
# needed, so the core and its tests build without the libraries themselves.
build_curl() {
  "${cross_cmake[@]}" -S "$1" -B "$builds/curl" -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF \
    -DUSE_LIBIDN2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DHTTP_ONLY=ON \
    -DCURL_DISABLE_LDAP=ON -DENABLE_UNIX_SOCKETS=OFF -DBUILD_SHARED_LIBS=ON
  cmake --build "$builds/curl" -j "$jobs"
  cmake --install "$builds/curl"
}

build_libarchive() {
  "${cross_cmake[@]}" -S "$1" -B "$builds/libarchive" -DENABLE_TEST=OFF -DENABLE_TAR=OFF \
    -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_OPENSSL=OFF -DENABLE_CNG=ON -DENABLE_LIBXML2=OFF \
    -DENABLE_EXPAT=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_LZ4=OFF -DENABLE_BZip2=OFF \
    -DENABLE_LIBB2=OFF -DENABLE_ICONV=OFF -DENABLE_ACL=OFF -DENABLE_XATTR=OFF -DENABLE_LZO=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_ZLIB=ON
  cmake --build "$builds/libarchive" -j "$jobs" --target archive
  cmake --install "$builds/libarchive" || true
  # The install step also wants the static library and the tools; what the
  # program needs is the DLL, its import library and the headers.
  mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/include"
  cp "$builds/libarchive"/bin/libarchive.dll "$prefix/bin/"
  cp "$builds/libarchive"/libarchive/libarchive.dll.a "$prefix/lib/"
  cp "$1/libarchive/archive.h" "$1/libarchive/archive_entry.h" "$prefix/include/"
}

# Only libcrypto: the upgrade checks an Ed25519 signature, which Windows'
# own cryptography does not offer.
build_openssl() {
  local work="$builds/openssl"
  rm -rf "$work" && cp -a "$1" "$work"
  (cd "$work" && ./Configure mingw64 --cross-compile-prefix=$host- --prefix="$prefix" \
    --libdir=lib no-tests no-docs no-apps no-engine no-legacy no-module shared \
    CC=gcc-posix CXX=g++-posix &&
    make -j "$jobs" build_generated && make -j "$jobs" libcrypto.dll.a &&
    make install_dev >/dev/null || true)
  mkdir -p "$prefix/bin"
  cp "$work"/libcrypto-3-x64.dll "$prefix/bin/"
  cp "$work"/libcrypto.dll.a "$prefix/lib/"
  rm -f "$prefix/lib/libssl"* "$prefix/bin/libssl"*
}

build_qt() {
  "${cross_cmake[@]}" -S "$1" -B "$builds/qt6-base" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_network=OFF -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF \
    -DFEATURE_vulkan=OFF -DINPUT_openssl=no
  cmake --build "$builds/qt6-base" -j "$jobs"
  cmake --install "$builds/qt6-base"
}

ensure_source_list
core=(expat libcsv freexl googletest curl libarchive openssl)
if [[ "$scope" == core ]]; then
  total=7
else
  total=8
fi
echo "Windows libraries in $prefix ($scope)"
build_once expat 1 build_expat
build_once libcsv 1 build_libcsv
build_once freexl 1 build_freexl
build_once googletest 1 build_googletest
build_once curl 1 build_curl
build_once libarchive 1 build_libarchive
build_once openssl 1 build_openssl
if [[ "$scope" != core ]]; then
  build_once qt6-base 1 build_qt
fi
echo "Windows libraries ready in $prefix"
