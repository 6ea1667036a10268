#!/bin/sh
# One copy of the core in a process: the desktop program, the command-line tool and the class
# window module each load libbrenvals-core.so, and the module holds none of the core's code
# itself (the checker, the normaliser, the session), so two copies can never meet.
# Usage: one_core_library.sh READELF NM CORE PROGRAM TOOL MODULE
set -eu
readelf=$1
nm=$2
core=$3
shift 3
for binary in "$@"; do
  if ! "$readelf" -d "$binary" | grep -q '(NEEDED).*\[libbrenvals-core\.so\]'; then
    echo "FAIL: $binary does not load libbrenvals-core.so" >&2
    exit 1
  fi
done
core_code='bsql::checkAnswer\(|bsql::normaliseStatement\(|bsql::ExerciseSession::'
# The names looked for are the core's own, so a module without them says something.
if [ "$("$nm" -C -D --defined-only "$core" | grep -cE "$core_code")" -lt 3 ]; then
  echo "FAIL: $core does not export the checker, the normaliser and the session" >&2
  exit 1
fi
module=$3
own=$("$nm" -C --defined-only "$module" | grep -E "$core_code" || true)
if [ -n "$own" ]; then
  echo "FAIL: $module holds a copy of the core's code:" >&2
  printf '%s\n' "$own" >&2
  exit 1
fi
echo "ok: one core library, loaded by the program, the tool and the module"
