#!/usr/bin/env bash
# Installs the Windows installer silently under Wine in a prefix of its own,
# as on a machine that never had the program: checks the installed files,
# the Start-menu entry and the uninstall entry; starts the installed
# command-line tool and window, which must keep the user's data in
# %LOCALAPPDATA%\3DTolvane, not in Program Files; then uninstalls silently
# and checks that the program is gone and the user's data is not.
#   tests/windows/installer_under_wine.sh <setup.exe> <Windows build folder>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
setup="$(realpath "$1")"
out="$(cd "$2" && pwd)"
source "$here/wine_prefix.sh"
rm -rf "$out/wine-install"
wine_prefix_ready "$out/wine-install"
trap wine_prefix_end EXIT

fail() {
  echo "installer under Wine: $*" >&2
  exit 1
}

drive="$WINEPREFIX/drive_c"
installed="$drive/Program Files/3DTolvane"
"$wine" "$setup" /S
wineserver_wait() { /usr/lib/wine/wineserver -w 2>/dev/null || true; }
wineserver_wait
for file in 3DTolvane.exe 3dtolvane-cli.exe Update.exe uninstall.exe installed-copy.txt \
  platforms/qwindows.dll data/CPdata/3ddata.h music/ok.wav; do
  [[ -f "$installed/$file" ]] || fail "missing after the silent install: $file"
done
[[ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/3DTolvane.lnk" ]] ||
  fail "no Start-menu entry 3DTolvane"
"$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\3DTolvane' \
  /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
echo "installed: $(du -sh "$installed" | cut -f1) in C:\\Program Files\\3DTolvane"

# The first start of the installed copy fills the user's own folder.
history="$("$wine" 'C:\Program Files\3DTolvane\3dtolvane-cli.exe' history | tr -d '\r')"
echo "installed 3dtolvane-cli history: $history"
user_data="$(find "$drive/users" -maxdepth 4 -type d -path '*/AppData/Local/3DTolvane' | head -n 1)"
[[ -n "$user_data" && -f "$user_data/data/CPdata/3ddata.h" ]] ||
  fail "the installed copy did not seed %LOCALAPPDATA%\\3DTolvane"
cmp -s "$user_data/data/CPdata/3ddata.h" "$installed/data/CPdata/3ddata.h" ||
  fail "the seeded history differs from the installed one"
[[ ! -e "$installed/data/3d" ]] || fail "the installed copy wrote into Program Files"

# The installed window starts (its window appears) and closes. Its Wine
# session starts inside Xvfb: the one the command-line tool started had no
# display.
wine_prefix_end
cat >"$out/wine-install-window.sh" <<SESSION
"$wine" 'C:\\Program Files\\3DTolvane\\3DTolvane.exe' &
program=\$!
for _ in \$(seq 1 120); do
  window="\$(xdotool search --name '^3DTolvane' 2>/dev/null | head -n 1 || true)"
  [[ -n "\$window" ]] && break
  sleep 0.5
done
[[ -n "\$window" ]] || { echo "the installed window did not appear" >&2; exit 1; }
sleep 2
xdotool key --window "\$window" ctrl+q || true
for _ in \$(seq 1 40); do kill -0 \$program 2>/dev/null || break; sleep 0.5; done
SESSION
xvfb-run -a -s "-screen 0 1366x768x24" bash "$out/wine-install-window.sh" ||
  fail "the installed window did not start"
echo "the installed window started and closed"

"$wine" 'C:\Program Files\3DTolvane\uninstall.exe' /S
wineserver_wait
for _ in $(seq 1 20); do [[ -e "$installed/3DTolvane.exe" ]] || break; sleep 0.5; done
[[ ! -e "$installed/3DTolvane.exe" ]] || fail "the program is still there after the silent uninstall"
[[ ! -e "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/3DTolvane.lnk" ]] ||
  fail "the Start-menu entry is still there"
[[ -f "$user_data/data/CPdata/3ddata.h" ]] || fail "the uninstall removed the user's data"
echo "uninstalled silently; the user's data stays in %LOCALAPPDATA%\\3DTolvane"
