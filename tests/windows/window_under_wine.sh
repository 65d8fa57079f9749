#!/usr/bin/env bash
# Starts the Windows window program under Wine and Xvfb on a copy of the
# program folder, as a player would (a portable copy: its data beside it),
# runs the statistics with F5 and saves what the screen shows; then the
# screenshot tool renders the same window after a run, for a full picture.
#   tests/windows/window_under_wine.sh <Windows build folder>
# Pictures: <build>/window-under-wine.png and <build>/window-under-wine-tool.png
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$(cd "$1" && pwd)"
source "$here/wine_prefix.sh"
wine_prefix_ready "$out/wine"
trap wine_prefix_end EXIT

folder="$out/window-test/3DTolvane"
rm -rf "$out/window-test" && mkdir -p "$folder"
cp -a "$out/program/." "$folder/"
cp "$out/src/app/tolvane_screenshot.exe" "$folder/"
snapshot="$folder/data/3d/data"
rm -f "$snapshot"

cat >"$out/window-test/session.sh" <<SESSION
set -euo pipefail
cd "$folder"
"$wine" 3DTolvane.exe &
program=\$!
find_window() { xdotool search --name "\$1" 2>/dev/null | head -n 1 || true; }
wait_window() {
  local found=""
  for _ in \$(seq 1 120); do
    found="\$(find_window "\$1")"
    [[ -n "\$found" ]] && break
    sleep 0.5
  done
  echo "\$found"
}
# A first start asks the player's name (the box is titled 3DTolvane); the
# main window's title then counts the draws.
first="\$(wait_window '^3DTolvane')"
[[ -n "\$first" ]] || { echo "no window appeared within 60 s" >&2; exit 1; }
sleep 3
if [[ -z "\$(find_window '^3DTolvane V')" ]] || xwininfo -root -tree | grep -q '"3DTolvane": ('; then
  xdotool type --delay 50 player 2>/dev/null
  xdotool key Return 2>/dev/null
fi
window="\$(wait_window '^3DTolvane V.*共有历史数据 [1-9]')"
[[ -n "\$window" ]] || { echo "the main window did not show the shipped history" >&2; exit 1; }
sleep 2
xdotool key --window "\$window" F5 2>/dev/null
sleep 3
# "执行统计" asks to confirm; its default button is the answer.
xdotool key Return 2>/dev/null
sleep 20
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/window-under-wine.png"
xdotool key --window "\$window" ctrl+q 2>/dev/null || true
for _ in \$(seq 1 40); do kill -0 \$program 2>/dev/null || break; sleep 0.5; done
SESSION
xvfb-run -a -s "-screen 0 1366x768x24" bash "$out/window-test/session.sh"
# The window keeps the statistics grid in data\3d\data when it closes: one
# line per row, so a run of the shipped history leaves well over a thousand.
rows="$(wc -l <"$snapshot" 2>/dev/null || echo 0)"
if ((rows < 1000)); then
  echo "the window under Wine closed without the statistics of a run ($rows lines in data\3d\data)" >&2
  exit 1
fi
echo "window under Wine: the statistics ran ($rows lines kept); screen in $out/window-under-wine.png"

# The screenshot tool drives the same window to the end of a run and paints
# it into a picture, whatever the window manager does.
(cd "$folder" && xvfb-run -a -s "-screen 0 1366x768x24" \
  "$wine" tolvane_screenshot.exe . "$out/window-under-wine-tool.png" 1366 768 --statistics)
echo "screenshot tool under Wine: $out/window-under-wine-tool.png"
