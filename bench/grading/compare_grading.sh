#!/usr/bin/env bash
# Grading throughput: `brenvals-sql-cli grade` on COUNT generated answer files (default 1000) with
# one and two jobs, beside the floor of the same work done by the stock sqlite3 shell (for each
# file a fresh copy of the master and the statements that marking the file runs). Each figure is
# the best of RUNS runs (default 3), in files per second. The files, logs and copies are kept in
# /dev/shm when it exists.
# Usage: bench/grading/compare_grading.sh [BUILD_DIR] [COUNT] [RUNS]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
count=${2:-1000}
runs=${3:-3}
source "$(dirname "$0")/common.sh"
grading_bench_setup "$build" grading
command -v sqlite3 >/dev/null || { echo "missing the sqlite3 shell (apt-get install sqlite3)" >&2; exit 2; }
"$bin/generate_answer_files" "$work/class" "$count" "$master"
answers=("$work"/class/*.txt)
scripts=("$work"/class/*.sql)

# The floor as the desktop program works: a file copy of the master, then the statements on it.
sqlite_floor_file() {
  local script
  for script in "${scripts[@]}"; do
    cp "$master" "$work/working.db"
    sqlite3 "$work/working.db" <"$script" >/dev/null 2>&1 || true
  done
}

# The floor as grade works: a copy of the master in memory, then the statements on it.
sqlite_floor_memory() {
  local script
  for script in "${scripts[@]}"; do
    sqlite3 -cmd ".restore '$master'" :memory: <"$script" >/dev/null 2>&1 || true
  done
}

report() {  # name, then the command
  local name=$1 best=
  shift
  "$@" >/dev/null  # warm the file cache
  for _ in $(seq "$runs"); do
    local t
    t=$(seconds "$@")
    if [[ -z $best ]] || awk -v t="$t" -v b="$best" 'BEGIN {exit !(t < b)}'; then best=$t; fi
  done
  awk -v n="$name" -v t="$best" -v c="$count" \
    'BEGIN {printf "%-34s %8.3f s  %8.0f files/s\n", n, t, c / t}'
}

echo "$count answer files, best of $runs runs"
report "grade --jobs 1 --out DIR" "$bin/brenvals-sql-cli" grade --master "$master" --jobs 1 --out "$work/logs1" "${answers[@]}"
report "grade --jobs 2 --out DIR" "$bin/brenvals-sql-cli" grade --master "$master" --jobs 2 --out "$work/logs2" "${answers[@]}"
report "grade --jobs 1 (summary only)" "$bin/brenvals-sql-cli" grade --master "$master" --jobs 1 "${answers[@]}"
report "grade --jobs 2 (summary only)" "$bin/brenvals-sql-cli" grade --master "$master" --jobs 2 "${answers[@]}"
report "sqlite3 floor, copy on disk" sqlite_floor_file
report "sqlite3 floor, copy in memory" sqlite_floor_memory
cmp -s <(cd "$work/logs1" && cat -- *) <(cd "$work/logs2" && cat -- *) &&
  echo "the logs of --jobs 1 and --jobs 2 are the same bytes"
