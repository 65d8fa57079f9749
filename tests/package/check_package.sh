#!/usr/bin/env bash
# Checks a built Debian package as a fresh user of an installed copy would
# meet it: unpacks it into a scratch root (dpkg-deb -x), checks its contents,
# then runs the unpacked programs with a scratch HOME. The per-user folder
# must be filled with the shipped files, the window (offscreen) and the
# command line must start, nothing may be written into the unpacked
# installation, and a second start must keep the user's data.
#
#   tests/package/check_package.sh build/package/3dtolvane_<version>_<arch>.deb
set -euo pipefail
deb="$(realpath "$1")"
scratch="$(mktemp -d)"
window_pid=""
cleanup() {
  if [[ -n "$window_pid" ]]; then kill "$window_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "package test FAILED: $*" >&2
  exit 1
}

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
opt="$root/opt/3DTolvane"
app_id="org.tolvane.Tolvane3D"
version="$(dpkg-deb -f "$deb" Version)"

# Contents: programs and shipped files in /opt, desktop integration in /usr.
for file in opt/3DTolvane/3DTolvane opt/3DTolvane/3dtolvane-cli opt/3DTolvane/installed-copy.txt \
  opt/3DTolvane/data/CPdata/3ddata.h opt/3DTolvane/data/CPdata/ball.jpg opt/3DTolvane/music/ok.wav \
  "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg" "usr/share/icons/hicolor/48x48/apps/$app_id.png" \
  "usr/share/icons/hicolor/256x256/apps/$app_id.png" \
  usr/share/man/man1/3DTolvane.1.gz usr/share/man/man1/3dtolvane-cli.1.gz; do
  [[ -f "$root/$file" ]] || fail "/$file is not in the package"
done
for program in 3DTolvane 3dtolvane-cli; do
  [[ "$(readlink "$root/usr/bin/$program")" == "/opt/3DTolvane/$program" ]] ||
    fail "/usr/bin/$program does not lead to /opt/3DTolvane/$program"
done
[[ ! -e "$opt/data/3d" && ! -e "$opt/data/SheZhi.ini" ]] || fail "the package ships a user's data"
depends="$(dpkg-deb -f "$deb" Depends)"
# libcurl, libarchive and libcrypto (package libssl*) are opened by the
# programs when first needed, so dpkg-shlibdeps cannot see them.
for needed in libqt6widgets6 libqt6multimedia6 libcurl libarchive libssl qt6-translations-l10n \
  fonts-wqy-zenhei libcsv3 libexpat1 libfreexl1; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
for program in 3DTolvane 3dtolvane-cli; do
  if needed="$(objdump -p "$opt/$program" | grep -E 'NEEDED +(libcurl|libarchive|libcrypto)')"; then
    fail "$program links what it should open when first needed: $needed"
  fi
done

# Every file and folder of the installation with size, time and mode.
manifest() { (cd "$root" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort); }
installed_before="$(manifest)"

export HOME="$scratch/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
user="$HOME/.local/share/3DTolvane"
cli="$opt/3dtolvane-cli"

[[ "$("$cli" --version)" == "3dtolvane-cli (3DTolvane) $version" ]] || fail "--version"

# First start of the command line: the per-user folder is seeded.
first="$("$cli" history)" || fail "3dtolvane-cli history: $first"
echo "first start: $first"
for file in data/CPdata/3ddata.h data/CPdata/ball.jpg data/CPdata/ball1.jpg music/ok.wav music/error.wav; do
  cmp -s "$opt/$file" "$user/$file" || fail "$file was not copied into $user"
done

# The user's history grows by a typed-in draw.
latest_issue="$(sed -n 's/.*latest issue \([0-9]*\),.*/\1/p' <<<"$first")"
draws="${first%% *}"
[[ -n "$latest_issue" ]] || fail "no latest issue in: $first"
next_issue=$((latest_issue + 1))
"$cli" add "$next_issue 123" >/dev/null || fail "3dtolvane-cli add"

# The window starts (offscreen) on the per-user folder. The user's name is
# known, so no box waits for an answer; the first start's random
# regroupings in the settings file show that the start ran through.
printf '[system]\r\nuser=tester\r\n' >"$user/data/SheZhi.ini"
QT_QPA_PLATFORM=offscreen "$opt/3DTolvane" >"$scratch/window.log" 2>&1 &
window_pid=$!
regrouped=$'\xcb\xe61='  # "随1=" in GBK
for _ in $(seq 1 120); do
  if grep -qa "$regrouped" "$user/data/3d/sz.ini" 2>/dev/null; then break; fi
  kill -0 "$window_pid" 2>/dev/null || fail "the window ended: $(cat "$scratch/window.log")"
  sleep 0.5
done
grep -qa "$regrouped" "$user/data/3d/sz.ini" || fail "the window did not start within 60 s"
sleep 1
kill -0 "$window_pid" 2>/dev/null || fail "the window ended after its start: $(cat "$scratch/window.log")"
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
window_pid=""

# Second start: the user's data is kept.
second="$("$cli" history)" || fail "second 3dtolvane-cli history"
echo "second start: $second"
[[ "$second" == "$((draws + 1)) draws; latest issue $next_issue, number 123" ]] ||
  fail "the second start lost the user's draw: $second"
grep -qa "user=tester" "$user/data/SheZhi.ini" || fail "the user's name was lost"

# --folder still names the program folder.
mkdir -p "$scratch/other"
if "$cli" --folder "$scratch/other" history >/dev/null 2>&1; then fail "--folder was not used"; fi
[[ -z "$(ls -A "$scratch/other")" ]] || fail "--folder was seeded"

[[ "$(manifest)" == "$installed_before" ]] ||
  fail "the programs wrote into the installation: $(diff <(echo "$installed_before") <(manifest) | head)"
echo "package test passed: $(basename "$deb")"
