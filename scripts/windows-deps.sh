#!/usr/bin/env bash
# Cross-builds, for 64-bit Windows, the libraries the program needs, from
# Debian's source packages, into one prefix in a cache folder outside the
# checkout. Each library is built once per source version and recipe: a stamp
# in the prefix names both, and a later run with the same stamp skips it.
#
#   scripts/windows-deps.sh [core|all]
#
# "core" builds what the core, the command-line tool and their tests need:
# expat, libcsv, FreeXL, GoogleTest, and the libraries the core opens when
# first needed (curl with Windows' own TLS, libarchive, libcrypto); "all"
# (the default) adds Qt for the window.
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

# The source version to build: one already built and still offered (no
# network needed), else the newest Debian offers whose files can be fetched
# (an index may name a version its mirror no longer holds).
source_version() {
  local package="$1" recipe="$2" version listing
  listing="$(apt-cache showsrc "$package" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -rV)"
  for version in $listing; do
    if [[ -e "$prefix/.stamps/$package-$version-r$recipe" ]]; then
      echo "$version"
      return
    fi
  done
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
  version="$(source_version "$package" "$recipe")"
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
  # A subshell of its own, not a condition: set -e must stop the recipe at
  # its first failing command, which it would not in an "if".
  local status=0
  set +e
  (
    set -e
    "$build_function" "$folder"
  ) >"$logs/$package.log" 2>&1
  status=$?
  set -e
  if ((status != 0)); then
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

# Its one test that runs a program (does zlib use WINAPI calls?) cannot run
# in a cross build; Debian's MinGW zlib does not, which is answered ahead.
build_libarchive() {
  "${cross_cmake[@]}" -S "$1" -B "$builds/libarchive" -DENABLE_TEST=OFF -DENABLE_TAR=OFF \
    -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_OPENSSL=OFF -DENABLE_CNG=ON -DENABLE_LIBXML2=OFF \
    -DENABLE_EXPAT=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_LZ4=OFF -DENABLE_BZip2=OFF \
    -DENABLE_LIBB2=OFF -DENABLE_ICONV=OFF -DENABLE_ACL=OFF -DENABLE_XATTR=OFF -DENABLE_LZO=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_ZLIB=ON \
    -DZLIB_WINAPI_EXITCODE=1 -DZLIB_WINAPI_EXITCODE__TRYRUN_OUTPUT=
  cmake --build "$builds/libarchive" -j "$jobs" --target archive
  # Only the DLL, its import library and the headers: the install step would
  # want the static library and the tools as well.
  mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/include"
  cp "$builds/libarchive"/bin/libarchive.dll "$prefix/bin/"
  # Its one dependency, Debian's ready-made MinGW zlib, goes beside it.
  cp "$(find /usr/$host -name zlib1.dll -print -quit)" "$prefix/bin/"
  cp "$builds/libarchive"/libarchive/libarchive.dll.a "$prefix/lib/"
  cp "$1/libarchive/archive.h" "$1/libarchive/archive_entry.h" "$prefix/include/"
}

# The program ships only libcrypto: the upgrade checks an Ed25519
# signature, which Windows' own cryptography does not offer. libssl is built
# beside it for the tests' own TLS server.
build_openssl() {
  local work="$builds/openssl"
  rm -rf "$work" && cp -a "$1" "$work"
  cd "$work"
  ./Configure mingw64 --cross-compile-prefix=$host- --prefix="$prefix" --libdir=lib \
    no-tests no-engine no-legacy no-module shared CC=gcc-posix CXX=g++-posix
  make -j "$jobs" build_libs
  make install_dev
  mkdir -p "$prefix/bin"
  cp libcrypto-3-x64.dll libssl-3-x64.dll "$prefix/bin/"
}

# Only the modules and plugins the window uses are built (about 1,000 of
# Qt's 1,265 build steps); the install scripts of those left unbuilt are
# emptied, one at a time, as the install stops at them.
# The package files of plugins and modules that were not built would make
# every find_package(Qt6 ...) fail on their missing files.
forget_unbuilt_qt_parts() {
  local config base dir name
  for config in "$prefix"/lib/cmake/Qt6*/Qt6*PluginConfig.cmake; do
    base="${config%Config.cmake}"
    [[ -f "${base}Targets.cmake" ]] || rm -f "$base"Config*.cmake "${base}AdditionalTargetInfo.cmake"
  done
  for dir in "$prefix"/lib/cmake/Qt6*/; do
    name="$(basename "$dir")"
    if [[ -f "$dir/${name}Dependencies.cmake" && ! -f "$dir/${name}Targets.cmake" ]]; then
      rm -rf "$dir"
    fi
  done
}

build_qt() {
  local build="$builds/qt6-base" failing attempt
  "${cross_cmake[@]}" -S "$1" -B "$build" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_network=OFF -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF \
    -DFEATURE_vulkan=OFF -DINPUT_openssl=no
  ninja -C "$build" -j "$jobs" Widgets PrintSupport Concurrent EntryPointImplementation \
    QWindowsIntegrationPlugin QJpegPlugin QICOPlugin QWindowsVistaStylePlugin
  for attempt in $(seq 1 60); do
    if cmake --install "$build" >"$logs/qt6-base-install.log" 2>&1; then
      forget_unbuilt_qt_parts
      return 0
    fi
    failing="$(grep -o "Error at [^ ]*cmake_install.cmake" "$logs/qt6-base-install.log" |
      head -n 1 | sed 's/^Error at //')"
    if [[ -n "$failing" && "$failing" != /* ]]; then failing="$PWD/$failing"; fi
    if [[ -z "$failing" || ! -f "$failing" ]]; then
      tail -n 20 "$logs/qt6-base-install.log"
      return 1
    fi
    echo "not built, not installed: ${failing#"$build"/}"
    : >"$failing"
  done
  return 1
}

ensure_source_list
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
build_once libarchive 2 build_libarchive
build_once openssl 2 build_openssl
if [[ "$scope" != core ]]; then
  build_once qt6-base 1 build_qt
fi
echo "Windows libraries ready in $prefix"
