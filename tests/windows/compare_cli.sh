#!/usr/bin/env bash
# Runs the Linux command-line tool and the Windows one (under Wine) on two
# copies of the same program folder, through the same commands, and compares
# their exit statuses, their standard output and every file they leave,
# byte for byte. The folder's name is Chinese, so the Windows tool's
# arguments and file names go through UTF-8 as well.
#
#   tests/windows/compare_cli.sh LINUX_CLI WINDOWS_CLI WORK_FOLDER [WINE_LOADER]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
linux_cli="$1"
windows_cli="$2"
work="$3"
wine="${4:-/usr/lib/wine/wine64}"
name="彩票 数据"

rm -rf "$work"
mkdir -p "$work/linux/$name" "$work/windows/$name"
for side in linux windows; do
  cp -r "$root/data" "$work/$side/$name/data"
  rm -f "$work/$side/$name/data/CMakeLists.txt"
done

# Draws that follow the shipped history: the next issues of its last year.
last_line="$(grep -a '^[0-9]\{4\}=' "$root/data/CPdata/3ddata.h" | tail -n 1 | tr -d '\r')"
year="${last_line%%=*}"
digits="${last_line#*=}"
next=$((${#digits} / 3 + 1))
fixture="$work/draws.csv"
printf 'issue,number\r\n%s%03d,4,5,6\r\n%s%03d,0,0,7\r\n' "$year" "$next" "$year" $((next + 1)) \
  >"$fixture"

windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
linux_folder="$work/linux/$name"
windows_folder="$(windows_path "$work/windows/$name")"
windows_fixture="$(windows_path "$fixture")"

failures=0
run_both() {
  local label="$1"
  shift
  local linux_args=() windows_args=() argument
  for argument in "$@"; do
    if [[ "$argument" == "@fixture" ]]; then
      linux_args+=("$fixture")
      windows_args+=("$windows_fixture")
    else
      linux_args+=("$argument")
      windows_args+=("$argument")
    fi
  done
  local linux_status=0 windows_status=0
  "$linux_cli" --folder "$linux_folder" "${linux_args[@]}" >"$work/$label.linux.out" \
    2>"$work/$label.linux.err" || linux_status=$?
  "$wine" "$windows_cli" --folder "$windows_folder" "${windows_args[@]}" \
    >"$work/$label.windows.out" 2>"$work/$label.windows.err" || windows_status=$?
  # Paths in the output are the same once each side's folder is named alike
  # and Windows' separators are turned round.
  python3 - "$work/$label" "$linux_folder" "$windows_folder" "$fixture" "$windows_fixture" <<'PY'
import sys
base, linux_folder, windows_folder, fixture, windows_fixture = sys.argv[1:]
def normalise(path, pairs, windows):
    data = open(path, "rb").read()
    for spelled, token in pairs:
        data = data.replace(spelled.encode(), token)
    if windows:
        # Only the separators of the paths that were named.
        out = bytearray()
        for line in data.split(b"\n"):
            if b"<folder>" in line or b"<fixture>" in line:
                line = line.replace(b"\\", b"/")
            out += line + b"\n"
        data = bytes(out[:-1])
    open(path + ".normalised", "wb").write(data)
normalise(base + ".linux.out", [(linux_folder, b"<folder>"), (fixture, b"<fixture>")], False)
normalise(base + ".windows.out", [(windows_folder, b"<folder>"), (windows_fixture, b"<fixture>")], True)
PY
  if [[ "$linux_status" != "$windows_status" ]]; then
    echo "  $label: exit status $linux_status on Linux, $windows_status on Windows" >&2
    failures=$((failures + 1))
  fi
  if cmp -s "$work/$label.linux.out.normalised" "$work/$label.windows.out.normalised"; then
    echo "  $label: same output ($(wc -c <"$work/$label.linux.out") bytes, exit $linux_status)"
  else
    echo "  $label: the output differs:" >&2
    diff "$work/$label.linux.out.normalised" "$work/$label.windows.out.normalised" | head -n 20 >&2 || true
    failures=$((failures + 1))
  fi
}

run_both stats stats
run_both import import @fixture --yes
run_both history history
run_both user user 测试员
run_both slip-make slip make ●跨度 2
run_both slip-list slip list
run_both check check

# The files both tools left: the same names and the same bytes. Windows'
# lock files are its own way of locking a folder.
if diff -r -x .3dtolvane-lock "$work/linux/$name" "$work/windows/$name" >"$work/files.diff"; then
  echo "  files: the same ($(find "$work/linux/$name" -type f | wc -l) files)"
else
  echo "  files differ:" >&2
  head -n 20 "$work/files.diff" >&2
  failures=$((failures + 1))
fi

if ((failures > 0)); then
  echo "the Windows command-line tool differs from the Linux one in $failures place(s)" >&2
  exit 1
fi
