#!/usr/bin/env bash
# Takes the README's screenshot: builds the program (Release), starts the real
# window on a copy of the built program folder under a virtual X display and
# saves a picture of it to docs/screenshot.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tolvane_gui tolvane_screenshot

# A scratch copy, so that the picture does not depend on (or change) the
# settings of the built program folder.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$build/program/." "$scratch/"

mkdir -p "$root/docs"
xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$build/src/app/tolvane_screenshot" "$scratch" "$root/docs/screenshot.png" "$@"
echo "Wrote $root/docs/screenshot.png"
