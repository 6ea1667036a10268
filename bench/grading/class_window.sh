#!/usr/bin/env bash
# What "Examine class..." costs: a class of 30 and of 1,000 generated answer files marked on the
# class window's thread and the window filled, with the longest gap of the event loop while the
# files were marked (a 10 ms timer ticks throughout). Runs on the offscreen platform unless a
# display is chosen. The files are kept in /dev/shm when it exists.
# Usage: bench/grading/class_window.sh [BUILD_DIR]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
bin=$build/bin
master=$bin/taxreg000.mdb
for tool in "$bin/class_window_bench" "$bin/generate_answer_files"; do
  [[ -x $tool ]] || { echo "missing $tool: build the targets class_window_bench and generate_answer_files" >&2; exit 2; }
done
tmp=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && tmp=/dev/shm
work=$(mktemp -d "$tmp/class-window.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for count in 30 1000; do
  "$bin/generate_answer_files" "$work/class$count" "$count" "$master" >/dev/null
  rm -f "$work/class$count"/*.sql
  "$bin/class_window_bench" "$master" "$work/class$count"
done
