#!/bin/sh
# The class window and Qt Charts live in a module loaded on the first "Examine class...", so the
# desktop program starts without them: its ELF NEEDED list must not hold libQt6Charts.
# Usage: links_no_charts.sh READELF PROGRAM MODULE
set -eu
readelf=$1
program=$2
module=$3
needed() {
  "$readelf" -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
}
program_needs=$(needed "$program")
if [ -z "$program_needs" ]; then
  echo "FAIL: no NEEDED entries read from $program" >&2
  exit 1
fi
if printf '%s\n' "$program_needs" | grep -q '^libQt6Charts'; then
  echo "FAIL: the desktop program links Qt Charts:" >&2
  printf '  %s\n' $program_needs >&2
  exit 1
fi
# The module is what brings it, so the check above looks for the right name.
if ! needed "$module" | grep -q '^libQt6Charts'; then
  echo "FAIL: the class window module $module does not link Qt Charts" >&2
  exit 1
fi
echo "ok: the program starts without Qt Charts; the class window module brings it"
