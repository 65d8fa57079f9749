#!/usr/bin/env bash
# Cross-builds the core, the command-line tool, the updater and their tests
# for 64-bit Windows (MinGW-w64, no window: Qt is not needed), runs the tests
# under Wine and checks that the Windows command-line tool gives the same
# output and files as the Linux one (tests/windows/compare_cli.sh). Each step
# says how long it took.
#
#   scripts/windows-core.sh [ctest arguments...]
#
# Needs the libraries of scripts/windows-deps.sh core in the cache
# ($TOLVANE_WINDOWS_CACHE, else ~/.cache/3dtolvane-windows) and a Linux build
# of the command-line tool for the comparison: $TOLVANE_LINUX_CLI, else the
# first of build/release and build/sanitize that has one, else one is built
# in build/linux-cli.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${TOLVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/3dtolvane-windows}"
prefix="$cache/prefix"
build="$root/build/windows-core"
jobs="${TOLVANE_JOBS:-2}"
# shellcheck source=../tests/windows/wine_prefix.sh
source "$root/tests/windows/wine_prefix.sh"

started=$SECONDS
step_started=-1
step() {
  if ((step_started >= 0)); then echo "    ($((SECONDS - step_started)) s)"; fi
  step_started=$SECONDS
  echo "== $*"
}

stop_wine() {
  if [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]]; then wine_prefix_end; fi
}
trap stop_wine EXIT

step "configure ($build)"
if [[ ! -d "$prefix/include" ]]; then
  echo "no Windows libraries in $prefix: run scripts/windows-deps.sh core first" >&2
  exit 1
fi
# ctest runs each Windows program through Wine, with this run's own prefix.
wine_folder="$build/wine"
emulator="/usr/bin/env;WINEPREFIX=$wine_folder;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;/usr/lib/wine/wine64"
nice -n 10 cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DTOLVANE_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_GUI=OFF \
  -DTOLVANE_WERROR=ON -DTOLVANE_SANITIZE=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
  >"$build.configure.log" 2>&1 || { tail -n 40 "$build.configure.log" >&2; exit 1; }

step "build (core, command-line tool, updater, tests)"
nice -n 10 cmake --build "$build" -j "$jobs" --target tolvane_cli tolvane_updater core_tests updater_tests

step "Wine prefix ($wine_folder)"
wine_prefix_ready "$wine_folder"
# One Wine server for the whole run instead of one per test program, with
# Wine's own services started here: started by the first test instead, they
# would hold ctest's output pipe open, and ctest would wait for them until
# the test's time is up.
/usr/lib/wine/wineserver64 -p 2>/dev/null || wineserver -p 2>/dev/null || true
"$wine" cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 || true

step "tests under Wine"
(cd "$build" && ctest --output-on-failure -j "$jobs" "$@")

step "same output as the Linux command-line tool"
linux_cli="${TOLVANE_LINUX_CLI:-}"
if [[ -z "$linux_cli" ]]; then
  for candidate in "$root/build/release/program/3dtolvane-cli" \
    "$root/build/sanitize/program/3dtolvane-cli"; do
    if [[ -x "$candidate" ]]; then
      linux_cli="$candidate"
      break
    fi
  done
fi
if [[ -z "$linux_cli" ]]; then
  nice -n 10 cmake -S "$root" -B "$root/build/linux-cli" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTOLVANE_BUILD_GUI=OFF -DTOLVANE_BUILD_TESTS=OFF >/dev/null
  nice -n 10 cmake --build "$root/build/linux-cli" -j "$jobs" --target tolvane_cli
  linux_cli="$root/build/linux-cli/program/3dtolvane-cli"
fi
"$root/tests/windows/compare_cli.sh" "$linux_cli" "$build/program/3dtolvane-cli.exe" \
  "$build/compare" "$wine"

step "done"
echo "    (all steps: $((SECONDS - started)) s)"
