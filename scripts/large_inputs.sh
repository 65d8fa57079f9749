#!/usr/bin/env bash
# Times the command-line tool on inputs that are large but legal, by hand:
#   plan make  on a slip whose number section is one 10 MB line
#   check      with 100,000 names in the slip list (3,000 slip files present)
# Uses the Release build in build/release-bench (built when missing) and the
# shipped history. Prints wall and CPU seconds and the load average; both
# commands should take well under a second of CPU. Not a test: nothing here
# fails on a slow machine. The outputs are left in the work folder for
# comparing before and after a change (cmp).
#   scripts/large_inputs.sh [work folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="${1:-$(mktemp -d)}"
build="$root/build/release-bench"
if [[ ! -x "$build/program/3dtolvane-cli" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_BENCH=ON \
    -DTOLVANE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target tolvane_cli >/dev/null
fi
cli="$build/program/3dtolvane-cli"

gbk() { iconv -f UTF-8 -t GBK; }
header() {
  printf '中国福利彩票3D投注单\r\n=====================================\r\n投注期号：第2026100期\r\n'
  printf '%s\r\n技术支持：中国福利彩票3DTolvane\r\n=====================================\r\n' "$1"
}
folder() {
  rm -rf "$1"
  mkdir -p "$1/data/CPdata" "$1/data/3d"
  cp "$root/data/CPdata/3ddata.h" "$1/data/CPdata/"
  printf '[system]\r\nuser=张三\r\n' | gbk >"$1/data/SheZhi.ini"
}
timed() {
  local label="$1"
  shift
  /usr/bin/time -f "$label: %e s wall, %U s user, %S s system, %M KB" "$@" >"$work/$label.out"
}

# One 10 MB number line.
folder "$work/plan"
{
  header '投注金额：16注×2元/注=32元' | gbk
  # tr ends by SIGPIPE when head has its bytes.
  (LC_ALL=C tr -dc 0-9 </dev/urandom | head -c 10485760) || true
  printf '\r\n'
} >"$work/plan/data/3d/2026100期●大单.t"

# 100,000 slip names over the issues of the shipped history and some to come;
# the first 3,000 have a slip file.
folder "$work/check"
names="$work/names.txt"
awk 'BEGIN { for (i = 0; i < 100000; i++)
  printf "%d%03d期%s项目%d→标签\n", 2024 + i % 4, i * 7 % 350 + 1, (i % 2 == 0 ? "●" : "◎"), i }' \
  >"$names"
# The header without its last line feed, which $( ) would drop anyway.
slip="$(header '投注金额：3注×2元/注=6元' | gbk)"
head -n 3000 "$names" | while IFS= read -r name; do
  printf '%s\n123 456 789\r\n' "$slip" >"$work/check/data/3d/$name.t"
done
{
  printf '★统计截止期号：2026298\r\n▲当前显示项目：没有形态 共0条\r\n'
  paste -sd'|' "$names" | tr -d '\n'
  printf '\r\na|b\r\n'
} | gbk >"$work/check/data/3d/data"

uptime
timed plan-make "$cli" --folder "$work/plan" plan make "2026100期●大单" --today 2026-04-01
timed check "$cli" --folder "$work/check" check
echo "outputs in $work"
