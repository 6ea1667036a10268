#!/usr/bin/env bash
# End-to-end: a student answers two questions of the test, and the program is killed before she
# hands in. Started again, "Do the test" offers to continue; she does, and finds her answers and
# the next question where she left off.
# Usage: crash_e2e.sh BRENVALS_SQL MASTER
set -euo pipefail
app=$1 master=$2
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"
start_x

choose_test() {
  local dialog
  dialog=$(window "Brenval's SQL - Options")
  [[ -n $dialog ]] || fail "no mode dialog"
  # "Do the test" is the fourth option: a click on the third, then the arrow key down.
  click "$dialog" 19 421
  xdotool key Down
  xdotool key Return
}

start_app
choose_test
wait_for mode 3
wait_for position 0
wait_for typing 1
xdotool type --delay 15 "SELECT 1 FROM first"
xdotool key Return
wait_for position 1
xdotool type --delay 15 "SELECT 2 FROM second"
xdotool key Return
wait_for position 2
code=$(sed -n 17p "$work/program/answers.txt")
before=$(md5sum <"$work/program/answers.txt")

# The power goes: no End test, no goodbye.
kill -9 "$apid"
wait "$apid" 2>/dev/null || true
[[ $(md5sum <"$work/program/answers.txt") == "$before" ]] || fail "answers.txt changed at the kill"
echo "crash: two answers in answers.txt"

start_app
choose_test
box=$(window "Test not handed in")
[[ -n $box ]] || fail "no offer to continue the test"
xdotool key Return  # Yes, the default
wait_for mode 3
wait_for position 2
[[ $(sed -n 17p "$work/program/answers.txt") == "$code" ]] || fail "another test code"
grep -q "^SELECT 1 FROM first" "$work/program/answers.txt" || fail "the first answer is gone"
grep -q "^SELECT 2 FROM second" "$work/program/answers.txt" || fail "the second answer is gone"
ls "$work/program"/answers-*.txt >/dev/null 2>&1 && fail "a new test was started instead"
echo "restart: the test goes on at question 3 with both answers"
echo "PASS"
