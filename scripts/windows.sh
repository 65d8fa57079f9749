#!/usr/bin/env bash
# The Windows program, on a fresh Debian 12 machine, in one command:
#   1. the packages (MinGW-w64, Wine, NSIS, Xvfb, a Chinese font) and the
#      build's own packages;
#   2. the libraries for Windows, cross-built once into a cache outside the
#      checkout (scripts/windows-deps.sh);
#   3. the core and the command-line tool cross-built, their tests run under
#      Wine and their output compared with Linux's (scripts/windows-core.sh);
#   4. the build machine's generators of sounds, pictures and the icon;
#   5. the whole program cross-built into build/windows/program with every
#      DLL it needs;
#   6. the window started under Wine and Xvfb, the statistics run, and a
#      screenshot (build/windows/window-under-wine.png);
#   7. the installer build/windows/3DTolvane-<version>-setup.exe and the
#      portable build/windows/3DTolvane-<version>-portable.zip;
#   8. the installer installed and the program uninstalled silently under Wine.
# Each step says how long it took.
#
#   scripts/windows.sh [--core]   --core stops after step 3 (what the test
#                                 command runs when no Qt for Windows is
#                                 cached: Qt takes an hour or more to build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
core_only=0
if [[ "${1:-}" == "--core" ]]; then core_only=1; fi
cache="${TOLVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/3dtolvane-windows}"
export TOLVANE_WINDOWS_CACHE="$cache"
prefix="$cache/prefix"
out="$root/build/windows"
started=$SECONDS
step_started=$SECONDS
step() {
  if ((step_started != started)); then echo "    ($((SECONDS - step_started)) s)"; fi
  step_started=$SECONDS
  echo "== $*"
}

step "1. packages"
"$root/scripts/setup.sh" g++-mingw-w64-x86-64-posix wine64 nsis zip xvfb xauth fonts-wqy-zenhei \
  x11-utils x11-apps xdotool netpbm dpkg-dev

step "2. libraries for Windows ($cache)"
if ((core_only)); then
  "$root/scripts/windows-deps.sh" core
else
  "$root/scripts/windows-deps.sh" all
fi

step "3. core and command-line tool under Wine"
"$root/scripts/windows-core.sh"
if ((core_only)); then
  step "done in $((SECONDS - started)) s"
  exit 0
fi

step "4. generators for the build machine"
# A Linux build of this checkout that has them serves; else a small one is
# made.
host_tools=""
for candidate in "$root/build/release" "$root/build/sanitize"; do
  if [[ -x "$candidate/src/app/tolvane_make_program_files" && -x "$candidate/src/app/tolvane_render_icon" ]]; then
    host_tools="$candidate"
    cmake --build "$host_tools" --target tolvane_make_program_files tolvane_render_icon
    break
  fi
done
if [[ -z "$host_tools" ]]; then
  host_tools="$root/build/host-tools"
  cmake -S "$root" -B "$host_tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$host_tools" --target tolvane_make_program_files tolvane_render_icon
fi

step "5. the program for Windows"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DTOLVANE_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr -DTOLVANE_HOST_TOOLS_DIR="$host_tools" \
  -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_WERROR=ON >/dev/null
cmake --build "$out" --target tolvane_gui tolvane_cli tolvane_updater tolvane_screenshot
program="$out/program"
"$root/scripts/windows/deploy.sh" "$program" "$prefix"
# What a player downloads carries no symbols.
find "$program" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
echo "stripped: $(du -sh "$program" | cut -f1)"

step "6. the window under Wine"
"$root/tests/windows/window_under_wine.sh" "$out"

step "7. installer and portable zip"
version="$(sed -n 's/^project(3DTolvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
setup="$out/3DTolvane-$version-setup.exe"
portable="$out/3DTolvane-$version-portable.zip"
makensis -V2 -DVERSION="$version" -DPROGRAM_DIR="$program" -DICON="$out/dist/3DTolvane.ico" \
  -DMARKER="$root/dist/windows/installed-copy.txt" -DOUTFILE="$setup" \
  "$root/dist/windows/installer.nsi"
rm -f "$portable"
staging="$out/portable/3DTolvane"
rm -rf "$out/portable" && mkdir -p "$staging" && cp -a "$program/." "$staging/"
(cd "$out/portable" && zip -qr -9 "$portable" 3DTolvane)
echo "$setup: $(du -h "$setup" | cut -f1); $portable: $(du -h "$portable" | cut -f1);" \
  "program folder: $(du -sh "$program" | cut -f1)"

step "8. silent install and uninstall under Wine"
"$root/tests/windows/installer_under_wine.sh" "$setup" "$out"

step "done in $((SECONDS - started)) s"
