#!/usr/bin/env bash
# What the evidence of shared work costs: `brenvals-sql-cli grade` on a class of 300 generated
# answer files, with and without --pairs FILE.csv, with one and two jobs, best of RUNS runs
# (default 3), in seconds. Ten of the files are copies: each keeps its own names but holds the
# test code, questions and statements of another student, in that student's names, so that the
# evidence has names to weigh and not only an honest class to pass over. Target: --pairs adds at
# most 25 % to grade's time. Beside the wall time it gives the processor time (user + system,
# best of RUNS too), which a machine shared with other work disturbs less. The files are kept in
# /dev/shm when it exists. Last, shared_work_bench gives the evidence's own processor time beside
# the marking's, measured inside one process.
# Usage: bench/grading/shared_work.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
runs=${2:-3}
source "$(dirname "$0")/common.sh"
grading_bench_setup "$build" shared-work

count=300
class=$work/class$count
"$bin/generate_answer_files" "$class" "$count" "$master" >/dev/null
rm -f "$class"/*.sql
files=("$class"/*.txt)
# An answer file: 16 names and the code, then the question blocks. A copy takes the other's code
# with the blocks: a file whose questions are not those its code names is not marked at all.
for i in $(seq 0 9); do
  copier=${files[$((i * 7 + 1))]}
  source_file=${files[$((i * 7 + 150))]}
  { head -n 16 "$copier"; tail -n +17 "$source_file"; } >"$work/copy.txt"
  mv "$work/copy.txt" "$copier"
done

cpu_best() {  # the least processor seconds (user + system) of RUNS runs of the command
  local result="" took
  for _ in $(seq "$runs"); do
    /usr/bin/time -o "$work/time" -f '%U %S' "$@" >/dev/null 2>&1
    took=$(tail -n 1 "$work/time" | awk '{print $1 + $2}')
    result=$(awk -v a="$result" -v b="$took" 'BEGIN {print (a == "" || b < a) ? b : a}')
  done
  echo "$result"
}
more() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%+.1f %%", 100 * (b - a) / a}'; }

for jobs in 1 2; do
  grade=("$bin/brenvals-sql-cli" grade --master "$master" --jobs "$jobs")
  plain=$(best "${grade[@]}" "${files[@]}")
  pairs=$(best "${grade[@]}" --pairs "$work/pairs.csv" "${files[@]}")
  plain_cpu=$(cpu_best "${grade[@]}" "${files[@]}")
  pairs_cpu=$(cpu_best "${grade[@]}" --pairs "$work/pairs.csv" "${files[@]}")
  printf '%d files, --jobs %d: wall: grade %ss, --pairs %ss (%s); processor: grade %ss, --pairs %ss (%s); %d pairs\n' \
    "$count" "$jobs" "$plain" "$pairs" "$(more "$plain" "$pairs")" "$plain_cpu" "$pairs_cpu" \
    "$(more "$plain_cpu" "$pairs_cpu")" "$(($(wc -l <"$work/pairs.csv") - 1))"
done
if [[ -x $bin/shared_work_bench ]]; then
  "$bin/shared_work_bench" "$master" "$class" "$runs"
else
  echo "(build the target shared_work_bench for the evidence's own cost)"
fi
echo "the strongest pairs (the ten copies, then the first pair that is none):"
head -n 12 "$work/pairs.csv" | cut -c1-120
