#!/usr/bin/env bash
# End-to-end: start the program in a private X server, choose "Test yourself using the test
# questions", type the answer to the question shown (written with the names drawn for this run,
# read from the program's test state file), press Enter and see the verdict; then change to
# "Practice own SQL statements", run one SELECT and find its rows in the results grid; last, type
# a statement with brackets at a person's pace and find it intact.
# Usage: exercise_e2e.sh BRENVALS_SQL BRENVALS_SQL_CLI MASTER
set -euo pipefail
app=$1 cli=$2 master=$3

work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"
start_x
start_app

# The mode dialog: "Test yourself using the test questions" is the third option.
dialog=$(window "Brenval's SQL - Options")
[[ -n $dialog ]] || fail "no mode dialog"
click "$dialog" 19 421
xdotool key Return
wait_for mode 2
wait_for position 0
main=$(window "Brenval's SQL \\(Central Tax Authority\\)")
[[ -n $main ]] || fail "no main window"
wait_for typing 1

# The drawn names and the question shown, as a person reads them off the diagram.
for i in $(seq 0 15); do state "name$i"; done > "$work/vocabulary.txt"
slot=$(state slot)
answer=$("$cli" answer --vocabulary "$work/vocabulary.txt" --slot "$slot")
echo "question: $(state question)"
echo "answer:   $answer"

# A wrong answer first: the statement stays, with a numbered message.
table=$(sed -n 1p "$work/vocabulary.txt")
[[ $slot -lt 4 ]] && wrong="SELECT $(sed -n 3p "$work/vocabulary.txt") FROM $table" \
                  || wrong="SELECT * FROM $table WHERE $(sed -n 2p "$work/vocabulary.txt")=2"
xdotool type --delay 15 "$wrong"
xdotool key Return
for _ in $(seq 100); do [[ -n "$(state message)" ]] && break; sleep 0.1; done
msg=$(state message)
[[ $msg =~ ^[1-8]\. ]] || fail "no numbered message for a wrong answer (message: $msg)"
[[ $(state position) == 0 ]] || fail "a wrong answer moved on"
echo "wrong answer: $msg"

# The right answer: with "Clear SQL, next question" the program moves to the next question. An
# INSERT, UPDATE or DELETE first shows the executed statement in a message box; OK closes it.
xdotool key ctrl+End shift+ctrl+Home BackSpace
wait_for sql ""
xdotool type --delay 15 "$answer"
xdotool key Return
if [[ ! $answer =~ ^SELECT ]]; then
  box=$(window "Brenvals SQL")
  [[ -n $box ]] || fail "no message box with the executed statement"
  xdotool key Return
  # Back to the statement box, as a person would click into it (the question box above it
  # keeps a click: it is read from the keyboard).
  click "$main" 200 430
fi
wait_for position 1
[[ -z $(state message) ]] || fail "a correct answer left a message: $(state message)"
echo "correct answer accepted; now at question $(state question)"

# Mode 0 through "Change program mode" (Ctrl+M): the first option is selected, OK.
wait_for typing 1
xdotool key ctrl+m
sleep 0.5
dialog=$(window "Brenval's SQL - Options")
[[ -n $dialog ]] || fail "no mode dialog from the menu"
xdotool key Return
wait_for mode 0
wait_for typing 1
company=$(state name0)
xdotool type --delay 15 "select * from $company"
xdotool key Return
wait_for front results
rows=$(state gridRows)
[[ $rows -ge 8 ]] || fail "the grid shows $rows rows"
headers=$(state gridHeaders)
[[ $headers == "$(state name1)|$(state name2)" ]] || fail "grid headings $headers"
echo "mode 0: $rows rows under $headers, first row $(state gridFirstRow)"

# A statement with brackets typed at a person's pace: the box tidies after every blank while the
# typing goes on, and each key must land where it was typed. COUNT(*) then runs, headed Field0.
xdotool key ctrl+t
wait_for front exercise
wait_for typing 1
xdotool key ctrl+End shift+ctrl+Home BackSpace
wait_for sql ""
key=$(state name1)
counted="SELECT COUNT(*),MAX($key) FROM $company WHERE $key>0"
xdotool type --delay 120 "$counted"
for _ in $(seq 50); do [[ "$(state sql)" == "$counted" ]] && break; sleep 0.1; done
[[ "$(state sql)" == "$counted" ]] || fail "typed \"$counted\", the box holds \"$(state sql)\""
xdotool key Return
wait_for front results
[[ $(state gridHeaders) == "Field0|Field1" ]] || fail "COUNT(*) headed $(state gridHeaders)"
[[ $(state gridRows) == 1 ]] || fail "COUNT(*) gave $(state gridRows) rows"
echo "typed at a person's pace: $counted; one row: $(state gridFirstRow)"
echo "PASS"
