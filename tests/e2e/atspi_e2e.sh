#!/usr/bin/env bash
# End-to-end through AT-SPI, the interface Linux screen readers use: a private X server, a D-Bus
# session with the accessibility bus, the program in "Practice own SQL statements"; then
# atspi_walk.py (Debian's python3-pyatspi) finds the named boxes and the diagram in words, enters a
# wrong statement and hears its message.
# Usage: atspi_e2e.sh BRENVALS_SQL BRENVALS_SQL_CLI MASTER
set -euo pipefail
app=$1 cli=$2 master=$3

work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"
start_x
eval "$(dbus-launch --sh-syntax)"
busid=$DBUS_SESSION_BUS_PID launcher=""
# The accessibility bus and the session bus go first: cleanup waits for every child.
trap '[[ -n $launcher ]] && kill "$launcher" 2>/dev/null; kill "$busid" 2>/dev/null; cleanup' EXIT
export NO_AT_BRIDGE=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
sleep 1
start_app

# "Practice own SQL statements" is the first option.
dialog=$(window "Brenval's SQL - Options")
[[ -n $dialog ]] || fail "no mode dialog"
sleep 0.5
xdotool key Return
wait_for mode 0
wait_for typing 1
/usr/bin/python3 "$(dirname "$0")/atspi_walk.py" || fail "the walk through AT-SPI failed"
