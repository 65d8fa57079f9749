#!/usr/bin/env bash
# Builds the Debian package: a Release build in build/package, packed by
# CPack into build/package/3dtolvane_<version>_<arch>.deb. Install it with
#   sudo apt install ./build/package/3dtolvane_*.deb
# Prints the package's path as its last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build/package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/opt/3DTolvane >/dev/null
cmake --build "$build"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/*.deb
