#!/bin/bash
# compare_example.sh [BUILD_DIR] [RUNS]: the time of `brenvals-sql-cli check --example` beside a
# plain `check` over the same wrong SELECTs (best of RUNS, default 5), and their ratio.
set -euo pipefail
build=${1:-build}
runs=${2:-5}
cli=$build/bin/brenvals-sql-cli
master=$build/bin/taxreg000.mdb
[[ -x $cli ]] || { echo "missing $cli: build the target brenvals-sql-cli" >&2; exit 2; }
tmp=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && tmp=/dev/shm
work=$(mktemp -d "$tmp/example-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

"$cli" vocabulary --seed 7 >"$work/vocabulary.txt"
mapfile -t names < <(tr -d '\r' <"$work/vocabulary.txt")

# Wrong answers of each kind the example explains: slot, then the statement with {n} for the
# drawn name of vocabulary slot n.
cases=(
  "32|SELECT {0}.{2},{3}.{5},{3}.{4} FROM {0},{3}"
  "42|SELECT {6}.{8},{6}.{9} FROM {6},{0},{3} WHERE {0}.{2}='No Tax' AND {3}.{5}=2000 AND {0}.{1}={3}.{1}"
  "17|SELECT * FROM {12} WHERE {14}='Manchester'"
  "26|SELECT * FROM {3} WHERE {4}<8000"
  "19|SELECT * FROM {3} WHERE {5}=2000 OR {1}=2"
  "37|SELECT {6}.{7} FROM {6} WHERE {6}.{8}='Anna' AND {6}.{9}='Stuart'"
  "8|SELECT * FROM {0}"
  "14|SELECT * FROM {0} ORDER BY {2}"
  "32|SELECT {0}.{2},{3}.{5} FROM {0},{3} WHERE {0}.{1}={3}.{1}"
  "4|SELECT {1},{2} FROM {0}"
  "28|SELECT SUM({4}) FROM {3} WHERE {5}=2000"
  "29|SELECT MIN({4}) FROM {3}"
  "1|SELECT * FROM {0}"
  "43|SELECT {6}.{8},{6}.{9} FROM {6},{12} WHERE {12}.{14}='London'"
)
statements=()
slots=()
for c in "${cases[@]}"; do
  slot=${c%%|*}
  statement=${c#*|}
  for n in $(seq 15 -1 0); do
    name=${names[$n]}
    [[ $name == *" "* ]] && name="[$name]"
    statement=${statement//\{$n\}/$name}
  done
  slots+=("$slot")
  statements+=("$statement")
done

run_all() {  # every case once, with the extra options given
  local i
  for i in "${!statements[@]}"; do
    "$cli" check "$@" --master "$master" --vocabulary "$work/vocabulary.txt" \
      --slot "${slots[$i]}" "${statements[$i]}" >/dev/null || true
  done
}

seconds() {
  local start end
  start=$EPOCHREALTIME
  "$@"
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN {printf "%.4f\n", e - s}'
}

# Every case must be explained, or the comparison times something else.
found=0
for i in "${!statements[@]}"; do
  out=$("$cli" check --example --master "$master" --vocabulary "$work/vocabulary.txt" \
    --slot "${slots[$i]}" "${statements[$i]}" || true)
  if [[ $out == *'"example":{'* ]]; then
    found=$((found + 1))
  else
    echo "no example for slot ${slots[$i]}: ${statements[$i]}" >&2
  fi
done

# The two take turns, so that a load on the machine meets both alike; the best of each counts.
plain=""
example=""
for _ in $(seq "$runs"); do
  took=$(seconds run_all)
  plain=$(awk -v a="$plain" -v b="$took" 'BEGIN {print (a == "" || b < a) ? b : a}')
  took=$(seconds run_all --example)
  example=$(awk -v a="$example" -v b="$took" 'BEGIN {print (a == "" || b < a) ? b : a}')
done
echo "cases:            ${#statements[@]} (${found} with an example)"
echo "check:            ${plain} s"
echo "check --example:  ${example} s"
awk -v p="$plain" -v e="$example" -v n="${#statements[@]}" 'BEGIN {
  printf "per case:         %.1f ms / %.1f ms\n", 1000 * p / n, 1000 * e / n
  printf "ratio:            %.2f (target at most 1.50)\n", e / p }'
