#!/usr/bin/env bash
# Start-up time and peak memory of `brenvals-sql --startup-check` beside a minimal Qt Widgets
# program that shows one dialog. Runs each N times (default 20) on the offscreen platform, or under
# the X server in DISPLAY when QT_QPA_PLATFORM is set to xcb, and prints the medians: the wall
# time, the processor time (user + system, which other work on a busy machine disturbs less) and
# the peak resident memory. The runs take turns (one of each, N times over), so a machine that
# gets busier or quieter meanwhile weighs on all of them alike.
#
# Then the same for the minimal program with each library that brenvals-sql needs beyond Qt
# loaded first (LD_PRELOAD): what that library costs at start by itself. libcurl is listed only
# while brenvals-sql still links it.
# Usage: bench/startup/compare_startup.sh [BUILD_DIR] [N]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
runs=${2:-20}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/bin/taxreg000.mdb" "$work/"
export BRENVALS_PROGRAM_DIR=$work XDG_CONFIG_HOME=$work/config

program=$build/bin/brenvals-sql
minimal=$build/bin/minimal_dialog
names=(minimal_dialog brenvals-sql)
commands=("$minimal" "$program --startup-check")
for lib in libsodium libsqlite3 libcurl; do
  path=$(ldd "$program" | awk -v l="$lib" 'index($1, l ".so") == 1 && !found {print $3; found = 1}')
  [[ -n $path ]] || continue
  names+=("minimal_dialog+$lib")
  commands+=("LD_PRELOAD=$path $minimal")
done

# One line per variant: name, median wall seconds, median processor seconds, median peak KiB.
/usr/bin/python3 - "$runs" "${#names[@]}" "${names[@]}" "${commands[@]}" >"$work/results" <<'EOF'
import os, shlex, statistics, sys, time
runs, count = int(sys.argv[1]), int(sys.argv[2])
names, commands = sys.argv[3:3 + count], [shlex.split(c) for c in sys.argv[3 + count:]]

def run(words):
    env = dict(os.environ)
    while "=" in words[0]:  # leading NAME=VALUE words set the environment, as in the shell
        key, value = words[0].split("=", 1)
        env[key], words = value, words[1:]
    start = time.monotonic()
    pid = os.fork()
    if pid == 0:
        null = os.open(os.devnull, os.O_WRONLY)
        os.dup2(null, 1)
        os.dup2(null, 2)
        os.execve(words[0], words, env)
    _, _, used = os.wait4(pid, 0)  # the kernel's figures for this one child; ru_maxrss in KiB
    return time.monotonic() - start, used.ru_utime + used.ru_stime, used.ru_maxrss

for argv in commands:
    run(argv)  # warm the file cache
samples = [[] for _ in commands]
for _ in range(runs):
    for i, argv in enumerate(commands):
        samples[i].append(run(argv))
for name, s in zip(names, samples):
    print(name, *(statistics.median(x[k] for x in s) for k in range(3)))
EOF

while read -r name wall cpu kib; do
  printf '%-28s median wall %6.3f s   cpu %6.3f s   peak RSS %7.0f KiB\n' "$name" "$wall" "$cpu" "$kib"
done <"$work/results"
read -r _ mt mc mm < <(grep '^minimal_dialog ' "$work/results")
read -r _ bt bc bm < <(grep '^brenvals-sql ' "$work/results")
awk -v bt="$bt" -v mt="$mt" -v bc="$bc" -v mc="$mc" -v bm="$bm" -v mm="$mm" \
  'BEGIN {printf "ratio: wall %.2f, cpu %.2f, memory %.2f (target: time at most 1.25, memory 1.15)\n",
          bt/mt, bc/mc, bm/mm}'
grep '^minimal_dialog+' "$work/results" | while read -r name _ lc lm; do
  awk -v n="${name#minimal_dialog+}" -v lc="$lc" -v mc="$mc" -v lm="$lm" -v mm="$mm" \
    'BEGIN {printf "  %s by itself: cpu %+.1f ms, memory %+.0f KiB\n", n, (lc-mc)*1000, lm-mm}'
done
