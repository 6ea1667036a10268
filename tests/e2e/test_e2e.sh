#!/usr/bin/env bash
# End-to-end: a student sits a short test in "Do the test", answers two questions and saves the
# answers under her names with "End test"; a teacher logs in, examines the saved file and finds
# the sum line in the results window.
# Usage: test_e2e.sh BRENVALS_SQL BRENVALS_SQL_CLI MASTER
set -euo pipefail
app=$1 cli=$2 master=$3
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"
start_x

# The answers directory (the diskette of old) is a setting.
mkdir -p "$work/answers" "$work/config/Brenvals"
printf '[General]\nanswersDirectory=%s\n' "$work/answers" >"$work/config/Brenvals/Brenvals SQL.conf"
start_app

# "Do the test" is the fourth option: a click on the third, then the arrow key down.
dialog=$(window "Brenval's SQL - Options")
[[ -n $dialog ]] || fail "no mode dialog"
click "$dialog" 19 421
xdotool key Down
xdotool key Return
wait_for mode 3
wait_for position 0
main=$(window "Brenval's SQL \\(Central Tax Authority\\)")
[[ -n $main ]] || fail "no main window"
wait_for typing 1
[[ -f $work/program/answers.txt ]] || fail "the test wrote no answers.txt"

# The first answer right, the second a guess; each Enter logs the answer and moves on.
for i in $(seq 0 15); do state "name$i"; done >"$work/vocabulary.txt"
answer=$("$cli" answer --vocabulary "$work/vocabulary.txt" --slot "$(state slot)")
xdotool type --delay 15 "$answer"
xdotool key Return
wait_for position 1
xdotool type --delay 15 "SELECT * FROM $(state name0)"
xdotool key Return
wait_for position 2
lines=$(wc -l <"$work/program/answers.txt")
[[ $lines -eq 21 ]] || fail "answers.txt has $lines lines, not 16 names, the code and 2 answers"
echo "test: two answers logged"

# Opens the Test menu and chooses its n-th item with the keyboard.
test_menu() {
  local at
  at=$(state menuTest)
  [[ -n $at ]] || fail "no Test menu"
  click "$main" "${at%,*}" "${at#*,}"
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  sleep 0.3
}

# Types two lines into the dialog with this title, Enter after each.
two_lines() {
  [[ -n $(window "$1") ]] || fail "no dialog \"$1\" for $2 and $3"
  focused "$1" >/dev/null
  xdotool type --delay 15 "$2"
  xdotool key Return
  xdotool type --delay 15 "$3"
  xdotool key Return
}

# "End test": the names, with Enter moving from the first name to the last.
test_menu 1
two_lines "Login" "Anna Maria" "van Berg"
saved=$work/answers/vanBerg_AnnaMaria.txt
for _ in $(seq 50); do [[ -f $saved ]] && break; sleep 0.1; done
[[ -f $saved ]] || fail "no vanBerg_AnnaMaria.txt in the answers directory"
echo "test: saved as $(basename "$saved")"
# The note that says where the answers went and that the test is handed in.
[[ -n $(window "End test") ]] || fail "no note that the test is handed in"
xdotool key Return
sleep 0.3

# "Examine answers": the login, the file, the date box, then the replay to the sum line.
test_menu 4
login=$(window "Login")
two_lines "Login" "rek" "lintmoss"
# The first login of a run with the built-in password is followed by a box (titled "Login" as
# well) that says how to set the school's own; OK closes it once it has the keyboard.
for _ in $(seq 150); do
  box=$(xdotool getwindowfocus 2>/dev/null || true)
  [[ -n $box && $box != "$login" && $(xdotool getwindowname "$box" 2>/dev/null) == Login ]] && break
  sleep 0.1
done
xdotool key Return
wait_for teacher 1
files=$(window "Open file")
[[ -n $files ]] || fail "no file dialog"
sleep 0.5
xdotool type --delay 15 "vanBerg_AnnaMaria.txt"
xdotool key Return
sleep 0.5
box=$(window "Date of the test")
[[ -n $box ]] || fail "no box with the date of the test"
xdotool key Return
for _ in $(seq 300); do
  [[ $(state answerLogLast) == SUM:* ]] && break
  kill -0 "$apid" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
sum=$(state answerLogLast)
[[ $sum =~ ^SUM:\ [0-9]+\ of\ 29$ ]] || fail "no sum line in the results window ($sum)"
[[ -n $(window "Results") ]] || fail "no Results window"
grep -q "^SUM: " "$work/program/answers.txt" || fail "answers.txt has no sum line"
echo "examination: $sum"
echo "PASS"
