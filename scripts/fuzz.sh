#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each one for a bounded time.
#   scripts/fuzz.sh            20 seconds per target (what scripts/test.sh runs)
#   scripts/fuzz.sh 1800       half an hour per target, by hand
#   scripts/fuzz.sh 600 snapshot_fuzz   one target only
# Every input that once crashed is kept in fuzz/regressions/<target>/ and is
# run first; a new crash is left in build/fuzz/artifacts/ to be added there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
only="${2:-}"

build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTOLVANE_FUZZ=ON -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_GUI=OFF -DTOLVANE_BUILD_BENCH=OFF \
  >/dev/null
targets=$(sed -n 's/^  \([a-z_]*_fuzz\)$/\1/p' "$root/fuzz/CMakeLists.txt")
if [[ -n "$only" ]]; then targets="$only"; fi
# shellcheck disable=SC2086
cmake --build "$build" --target $targets

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
status=0
for target in $targets; do
  regressions="$root/fuzz/regressions/$target"
  if [[ -d "$regressions" ]] && compgen -G "$regressions/*" >/dev/null; then
    if ! "$build/fuzz/$target" "$regressions"/* >"$build/$target.regressions.log" 2>&1; then
      echo "FAILED: $target on a kept regression input (see $build/$target.regressions.log)"
      status=1
      continue
    fi
  fi
  # Work on a copy of the seeds, so the repository keeps its small corpus.
  work="$build/corpus/$target"
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/$target"/* "$work"/ 2>/dev/null || true
  # The readers of tables from outside promise time and memory in proportion
  # to their input: a slow or large run is a finding there.
  limits=(-timeout=10 -rss_limit_mb=2048)
  case "$target" in
    draw_import_fuzz | workbook_fuzz) limits=(-timeout=2 -rss_limit_mb=512 -malloc_limit_mb=256) ;;
  esac
  if "$build/fuzz/$target" -max_total_time="$seconds" "${limits[@]}" \
      -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$work" \
      >"$build/$target.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")
    echo "ok: $target, $runs runs in ${seconds} s"
  else
    echo "FAILED: $target (see $build/$target.log and $build/artifacts)"
    status=1
  fi
done
exit $status
