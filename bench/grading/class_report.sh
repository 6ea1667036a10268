#!/usr/bin/env bash
# What the class report costs: `brenvals-sql-cli grade` on a class of 30 and of 1,000 generated
# answer files, with and without --report, and the size of the page. Each figure is the best of
# RUNS runs (default 3), in seconds. The files are kept in /dev/shm when it exists.
# Usage: bench/grading/class_report.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
runs=${2:-3}
source "$(dirname "$0")/common.sh"
grading_bench_setup "$build" class-report

for count in 30 1000; do
  "$bin/generate_answer_files" "$work/class$count" "$count" "$master" >/dev/null
  rm -f "$work/class$count"/*.sql
  files=("$work/class$count"/*.txt)
  for jobs in 1 2; do
    plain=$(best "$bin/brenvals-sql-cli" grade --master "$master" --jobs "$jobs" "${files[@]}")
    report=$(best "$bin/brenvals-sql-cli" grade --master "$master" --jobs "$jobs" \
      --report "$work/class$count.html" "${files[@]}")
    printf '%5d files, --jobs %d: grade %ss, grade --report %ss, page %s bytes\n' "$count" "$jobs" \
      "$plain" "$report" "$(stat -c %s "$work/class$count.html")"
  done
done
