#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, and runs every test; then builds the fuzz targets with
# clang and runs each for a bounded time (scripts/fuzz.sh); last it builds the
# Debian package (Release) and checks it unpacked, as a fresh user of an
# installed copy; and last the Windows build under Wine (scripts/windows.sh).
#
# scripts/test.sh --quick [CTEST ARGUMENTS] is the developer's loop: the same
# sanitized build and tests, without the package set-up, the fuzzing and the
# packaging; further arguments go to ctest (for example -R window.).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
quick=0
if [[ "${1:-}" == "--quick" ]]; then
  quick=1
  shift
fi
((quick)) || "$root/scripts/setup.sh"

build="$root/build/sanitize"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTOLVANE_SANITIZE=ON -DTOLVANE_WERROR=ON -DTOLVANE_BUILD_BENCH=ON >/dev/null
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# LeakSanitizer checks the core and the command-line tool (core_tests runs
# both in process); they need no suppressions. The window tests set
# detect_leaks=0 for themselves (tests/app/CMakeLists.txt): Qt's platform
# plugins and font caches are never freed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
((quick)) && exit 0

"$root/scripts/fuzz.sh" "${TOLVANE_FUZZ_SECONDS:-20}"

deb="$("$root/scripts/package.sh" | tail -n 1)"
"$root/tests/package/check_package.sh" "$deb"

# Windows: the core and the command-line tool cross-built and tested under
# Wine on every run; the whole chain (window, installer) when Qt for Windows
# is already in the cache, since building it takes an hour or more.
windows_cache="${TOLVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/3dtolvane-windows}"
if compgen -G "$windows_cache/prefix/.stamps/qt6-base-*" >/dev/null; then
  "$root/scripts/windows.sh"
else
  "$root/scripts/windows.sh" --core
fi
