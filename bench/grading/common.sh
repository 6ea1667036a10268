# Sourced by the grading benchmarks. grading_bench_setup BUILD_DIR NAME: the build's tool and
# generator (bin, master), a work folder in memory where the system offers it (work, removed at
# exit), and settings of the tool's own so that a stored time limit cannot change what is timed.
grading_bench_setup() {
  bin=$1/bin
  master=$bin/taxreg000.mdb
  local tool
  for tool in "$bin/brenvals-sql-cli" "$bin/generate_answer_files"; do
    [[ -x $tool ]] || { echo "missing $tool: build the targets brenvals-sql-cli and generate_answer_files" >&2; exit 2; }
  done
  local tmp=${TMPDIR:-/tmp}
  [[ -d /dev/shm && -w /dev/shm ]] && tmp=/dev/shm
  work=$(mktemp -d "$tmp/$2.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  export XDG_CONFIG_HOME=$work/config
}

seconds() {  # wall seconds of one run of the command
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN {printf "%.4f\n", e - s}'
}

best() {  # the best wall seconds of RUNS runs of the command
  local result="" took
  for _ in $(seq "$runs"); do
    took=$(seconds "$@")
    result=$(awk -v a="$result" -v b="$took" 'BEGIN {print (a == "" || b < a) ? b : a}')
  done
  echo "$result"
}
