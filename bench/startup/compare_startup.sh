#!/usr/bin/env bash
# Start-up time and peak memory of `brenvals-sql --startup-check` beside a minimal Qt Widgets
# program that shows one dialog. Runs both N times (default 20) on the offscreen platform, or under
# the X server in DISPLAY when QT_QPA_PLATFORM is set to xcb, and prints the medians.
# Usage: bench/startup/compare_startup.sh [BUILD_DIR] [N]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
runs=${2:-20}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/bin/taxreg000.mdb" "$work/"
export BRENVALS_PROGRAM_DIR=$work XDG_CONFIG_HOME=$work/config

measure() {  # prints "seconds kilobytes" for one run of the command
  local start end kib
  start=$EPOCHREALTIME
  kib=$( { /usr/bin/time -f '%M' "$@" >/dev/null; } 2>&1 | tail -n 1)
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" -v k="$kib" 'BEGIN {printf "%.4f %s\n", e - s, k}'
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

report() {
  local name=$1; shift
  local times=() mems=()
  "$@" >/dev/null  # warm the file cache
  for _ in $(seq "$runs"); do
    read -r t m < <(measure "$@")
    times+=("$t"); mems+=("$m")
  done
  local mt mm
  mt=$(printf '%s\n' "${times[@]}" | median)
  mm=$(printf '%s\n' "${mems[@]}" | median)
  printf '%-28s median wall %6.3f s   median peak RSS %7.0f KiB\n' "$name" "$mt" "$mm"
  echo "$mt $mm" > "$work/$name.result"
}

report minimal_dialog "$build/bin/minimal_dialog"
report brenvals-sql "$build/bin/brenvals-sql" --startup-check
read -r bt bm < "$work/brenvals-sql.result"
read -r mt mm < "$work/minimal_dialog.result"
awk -v bt="$bt" -v mt="$mt" -v bm="$bm" -v mm="$mm" \
  'BEGIN {printf "ratio: wall %.2f, memory %.2f (target: at most 1.25 and 1.15)\n", bt/mt, bm/mm}'

# What each library the program needs beyond Qt costs by itself: the minimal program again, with
# the library loaded before it starts (libcurl is listed only while the program still links it).
for lib in libsodium libsqlite3 libcurl; do
  path=$(ldd "$build/bin/brenvals-sql" | awk -v l="$lib" 'index($1, l ".so") == 1 {print $3; exit}')
  [[ -n $path ]] || continue
  report "minimal_dialog+$lib" env LD_PRELOAD="$path" "$build/bin/minimal_dialog"
  read -r lt lm < "$work/minimal_dialog+$lib.result"
  awk -v lt="$lt" -v mt="$mt" -v lm="$lm" -v mm="$mm" -v n="$lib" \
    'BEGIN {printf "  %s alone: wall %+.1f ms, memory %+.0f KiB\n", n, (lt-mt)*1000, lm-mm}'
done
