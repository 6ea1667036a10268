# Shared by the end-to-end scripts: a private X server, the program started on a program
# directory of its own, and helpers that act and look as a person would.
# The caller sets app, master and work, then sources this file and calls start_x.

xpid="" apid=""
cleanup() {
  [[ -n $apid ]] && kill "$apid" 2>/dev/null || true
  [[ -n $xpid ]] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- state ---" >&2
  cat "$work/state" >&2 2>/dev/null || true
  echo "--- program output ---" >&2
  cat "$work/app.log" >&2 2>/dev/null || true
  exit 1
}

start_x() {
  local n
  for n in $(seq 120 160); do [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { disp=$n; break; }; done
  Xvfb ":$disp" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$disp ]] && break; sleep 0.1; done
  export DISPLAY=":$disp" QT_QPA_PLATFORM=xcb
  export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$work/program" "$work/runtime" "$work/config" && chmod 700 "$work/runtime"
  cp "$master" "$work/program/taxreg000.mdb"
  export BRENVALS_PROGRAM_DIR=$work/program BRENVALS_TEST_STATE=$work/state
}

start_app() {
  rm -f "$work/state"
  "$app" >"$work/app.log" 2>&1 &
  apid=$!
}

state() { grep -m1 "^$1=" "$work/state" 2>/dev/null | cut -d= -f2-; }

# Waits until the state file has key=value (up to 15 s).
wait_for() {
  for _ in $(seq 150); do
    [[ "$(state "$1")" == "$2" ]] && return 0
    kill -0 "$apid" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  fail "waited for $1=$2, have $1=$(state "$1")"
}

window() {  # the id of the visible window with this exact title
  timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 || true
}

# Waits until the window with this exact title has the keyboard (up to 15 s), so that what is
# typed next reaches it on a busy machine too; prints its id.
focused() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool getwindowfocus 2>/dev/null || true)
    if [[ -n $id && $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "no window \"$1\" with the keyboard"
}

click() {  # click at x y inside window $1
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.3
}
