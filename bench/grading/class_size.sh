#!/usr/bin/env bash
# How grade's time per file holds up as the class grows: one class of 2,000 generated answer
# files, marked as its first 500 and as a whole in the same run, best of RUNS (default 3) each,
# beside the floor of the same work done by the stock sqlite3 shell on the 500 (a copy of the
# master in memory and the file's statements, one shell run per file). Prints the time per file
# of each, the ratio of 2,000 to 500, and grade's ratio to the floor.
# Usage: bench/grading/class_size.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
runs=${2:-3}
source "$(dirname "$0")/common.sh"
grading_bench_setup "$build" class-size
command -v sqlite3 >/dev/null || { echo "missing the sqlite3 shell (apt-get install sqlite3)" >&2; exit 2; }
"$bin/generate_answer_files" "$work/class" 2000 "$master"
all=("$work"/class/*.txt)
small=("${all[@]:0:500}")
scripts=("$work"/class/*.sql)
small_scripts=("${scripts[@]:0:500}")

floor() {
  local script
  for script in "${small_scripts[@]}"; do
    sqlite3 -cmd ".restore '$master'" :memory: <"$script" >/dev/null 2>&1 || true
  done
}

grade() { "$bin/brenvals-sql-cli" grade --master "$master" --jobs 1 --out "$work/logs" "$@"; }

t500=$(best grade "${small[@]}")
t2000=$(best grade "${all[@]}")
tfloor=$(best floor)
awk -v a="$t500" -v b="$t2000" -v f="$tfloor" 'BEGIN {
  printf "grade, 500 files    %7.3f s  %7.3f ms per file\n", a, a / 500 * 1000
  printf "grade, 2,000 files  %7.3f s  %7.3f ms per file\n", b, b / 2000 * 1000
  printf "sqlite3 floor, 500  %7.3f s  %7.3f ms per file\n", f, f / 500 * 1000
  printf "per file, 2,000 against 500: %.2f\n", (b / 2000) / (a / 500)
  printf "grade against the floor, per file: 500 %.3f, 2,000 %.3f\n", (a / 500) / (f / 500), (b / 2000) / (f / 500)
}'
