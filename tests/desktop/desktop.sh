# The desktop suite's tools, sourced by run_case.sh: a private X server
# (Xvfb on a display it picks itself), optionally openbox, the programs under
# test on the xcb platform with scratch home, configuration and runtime
# folders, and bounded waits that poll for a condition. Everything started
# here is stopped by its process id when the case ends, however it ends.
#
# Waits never sleep a fixed time to let something happen: they poll, and fail
# the case with a message after their timeout (long, so a loaded machine
# passes; a passing case never waits for a timeout).

set -euo pipefail

wait_seconds=${KIV_DESKTOP_WAIT:-60}
scratch=$(mktemp -d -t kiv-desktop.XXXXXX)
started_pids=()

cleanup() {
  local pid
  for ((i = ${#started_pids[@]} - 1; i >= 0; i--)); do
    pid=${started_pids[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${started_pids[@]}"; do
    # A process that ignores TERM gets KILL after a bounded wait.
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "${KIV_DESKTOP_KEEP:-0}" = 1 ]; then
    echo "scratch kept: $scratch"
  else
    rm -rf "$scratch"
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    import -window root "$scratch/failure.png" 2>/dev/null && echo "screenshot: $scratch/failure.png" >&2 || true
    KIV_DESKTOP_KEEP=1
  fi
  for log in "$scratch"/*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; tail -20 "$log" >&2; }
  done
  exit 1
}

now_ms() { date +%s%3N; }

# wait_for WHAT COMMAND...: runs COMMAND until it succeeds, at most the wait.
wait_for() {
  local what=$1; shift
  local deadline=$(($(now_ms) + wait_seconds * 1000))
  until "$@" >/dev/null 2>&1; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.02
  done
}

# start_display [openbox]: Xvfb on a free display, and the window manager.
start_display() {
  local wm=${1:-none}
  local fifo="$scratch/display"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >"$scratch/xvfb.log" 2>&1 &
  started_pids+=($!)
  local number
  # Xvfb writes the display number once it accepts clients.
  if ! read -r -t "$wait_seconds" number <"$fifo"; then fail "Xvfb did not start"; fi
  export DISPLAY=":$number"
  if [ "$wm" = openbox ]; then
    openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    started_pids+=($!)
    wait_for "openbox" window_manager_running
  fi
}

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# A fresh user: home, configuration, runtime folder, and the editor's home
# with DOOM2.WAD (Freedoom) in its default game directory.
new_user() {
  local user="$scratch/user${1:-}"
  mkdir -p "$user/home" "$user/config" "$user/runtime" "$user/kivedit/C/DOOM" "$user/work"
  chmod 700 "$user/runtime"
  ln -sf "${FREEDOOM_DIR:-/usr/share/games/doom}/freedoom2.wad" "$user/kivedit/C/DOOM/DOOM2.WAD"
  export HOME="$user/home" XDG_CONFIG_HOME="$user/config" XDG_RUNTIME_DIR="$user/runtime"
  export KIVEDIT_HOME="$user/kivedit"
  export QT_QPA_PLATFORM=xcb
  unset SESSION_MANAGER
  user_dir=$user
}

# start_program NAME COMMAND...: runs it in the user's work folder; its id in
# program_pid.
start_program() {
  local name=$1; shift
  (cd "$user_dir/work" && exec "$@") >"$scratch/$name.log" 2>&1 &
  program_pid=$!
  started_pids+=($program_pid)
}

# The ids of the visible windows whose name matches the pattern exactly.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
window_shown() { [ -n "$(windows_named "$1")" ]; }
window_gone() { [ -z "$(windows_named "$1")" ]; }
window_exists() { xwininfo -id "$1" >/dev/null 2>&1; }
window_destroyed() { ! window_exists "$1"; }

# wait_window NAME: waits until it is shown; its id in window_id.
wait_window() {
  wait_for "window \"$1\"" window_shown "$1"
  window_id=$(windows_named "$1" | head -1)
}

# Outer and client rectangles as "x y width height" (the client from
# xwininfo, the frame from _NET_FRAME_EXTENTS when a window manager set it).
client_rect() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}
frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',' | grep . || echo "0 0 0 0"
}

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# wait_exit PID: waits for the program to end; its exit status in exit_status.
wait_exit() {
  wait_for "the program to end" process_ended "$1"
  exit_status=0
  wait "$1" || exit_status=$?
}

# The value of a key in the editor's KIVEDIT.INI.
ini_value() {
  sed -n "s/^$1=\\([^\r]*\\)\r\?\$/\\1/p" "$KIVEDIT_HOME/KIVEDIT.INI"
}

# Opens a menu of the menu bar by a click on its title (x y in the window)
# and chooses an item by its mnemonic letter.
choose_menu() {
  local window=$1 x=$2 y=$3 letter=$4
  xdotool mousemove --window "$window" "$x" "$y" click 1
  wait_for "the menu" popup_shown
  xdotool key "$letter"
}
# A menu is an unmanaged window of the program's class, named after it.
popup_shown() {
  local w
  for w in $(xwininfo -root -children | awk '/"kivedit": \("kivedit"/ {print $1}'); do
    xwininfo -id "$w" | grep -q "IsViewable" && return 0
  done
  return 1
}
