#!/usr/bin/env bash
# Builds the program (Release) and starts it from its program folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"

program="$build/program"
if [[ -x "$program/3DTolvane" ]]; then
  exec "$program/3DTolvane" "$@"
fi
# Until the window program is built, the command-line tool stands in for it.
if (($# == 0)); then set -- history; fi
exec "$program/3dtolvane-cli" "$@"
