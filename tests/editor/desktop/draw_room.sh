#!/usr/bin/env bash
# A mapper's first room, as a user draws it: the real kivedit on the xcb
# platform under its own Xvfb (with no window manager, or with openbox),
# driven by real mouse and key events (xdotool, through the X server's test
# extension). From New: vertex mode, four right clicks for the corners;
# linedef mode, "+" and clicks on the corners clockwise and the first again;
# sector mode, "+" and a clockwise trace; thing mode, a right click inside
# for the player start. Saved with Save As, built with pex11, played in
# dsda-doom to the end of a demo.
#
#   draw_room.sh none|openbox KIVEDIT PEX11
#
# Save As is answered by mouse alone (a click on the file the dialog lists,
# then on Save): no key is typed into the file dialog.
set -euo pipefail
wm=$1
kivedit=$2
pex11=$3
freedoom=${FREEDOOM_DIR:-/usr/share/games/doom}
wait_seconds=${KIV_DESKTOP_WAIT:-60}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kiv-room.XXXXXX")
started_pids=()

cleanup() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ "${KIV_DESKTOP_KEEP:-0}" = 1 ] && echo "scratch kept: $scratch" || rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($wm): $*" >&2
  import -window root "$scratch/failure.png" 2>/dev/null && echo "screenshot: $scratch/failure.png" >&2
  KIV_DESKTOP_KEEP=1
  for log in "$scratch"/*.log; do [ -s "$log" ] && { echo "--- $log" >&2; tail -20 "$log" >&2; }; done
  exit 1
}

now_ms() { date +%s%3N; }

# wait_for WHAT COMMAND...: polls COMMAND until it succeeds, at most the wait.
wait_for() {
  local what=$1; shift
  local deadline=$(($(now_ms) + wait_seconds * 1000))
  until "$@" >/dev/null 2>&1; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.02
  done
}

# --- The X server, the window manager, the user ---------------------------------

start_display() {
  mkfifo "$scratch/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  started_pids+=($!)
  local number
  read -r -t "$wait_seconds" number <"$scratch/display" || fail "Xvfb did not start"
  export DISPLAY=":$number"
  if [ "$wm" = openbox ]; then
    openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    started_pids+=($!)
    wait_for "openbox" window_manager_running
  fi
}

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }

new_user() {
  user_dir="$scratch/user"
  mkdir -p "$user_dir/home" "$user_dir/config" "$user_dir/runtime" "$user_dir/kivedit/C/DOOM" "$user_dir/work"
  chmod 700 "$user_dir/runtime"
  ln -s "$freedoom/freedoom2.wad" "$user_dir/kivedit/C/DOOM/DOOM2.WAD"
  export HOME="$user_dir/home" XDG_CONFIG_HOME="$user_dir/config" XDG_RUNTIME_DIR="$user_dir/runtime"
  export KIVEDIT_HOME="$user_dir/kivedit" QT_QPA_PLATFORM=xcb
  unset SESSION_MANAGER
}

# --- The editor's windows -----------------------------------------------------------

windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
window_shown() { [ -n "$(windows_named "$1")" ]; }
# wait_window NAME: waits until it is shown; its id in window_id.
wait_window() {
  wait_for "window \"$1\"" window_shown "$1"
  window_id=$(windows_named "$1" | head -1)
}

# A menu is an unmanaged viewable window of the program's class.
popup_shown() {
  local w
  for w in $(xwininfo -root -children | awk '/"kivedit": \("kivedit"/ {print $1}'); do
    xwininfo -id "$w" | grep -q IsViewable && return 0
  done
  return 1
}
popup_gone() { ! popup_shown; }
# choose_menu X LETTER: a click on the menu title at (X, 8) of the main
# window, then the item's mnemonic.
choose_menu() {
  xdotool mousemove --window "$main_window" "$1" 8 click 1
  wait_for "the menu" popup_shown
  xdotool key "$2"
  wait_for "the menu to close" popup_gone
}
choose_mode() { choose_menu 57 "$1"; }  # View: t, v, l or s

# The map's first row below the menu bar: the first row of the map's blue.
map_top() {
  import -window "$main_window" "$scratch/main.png"
  local y
  for y in $(seq 0 80); do
    [ "$(convert "$scratch/main.png" -format "%[hex:p{300,$y}]" info:-)" = 0000A0 ] && { echo "$y"; return 0; }
  done
  return 1
}

# map_click X Y BUTTON: a click at map pixel (X, Y). The next click comes
# later than Qt's double-click interval (400 ms), so none pairs with it.
map_click() {
  xdotool mousemove --window "$main_window" "$1" "$(($2 + map_y))" click "$3"
  sleep 0.45
}

# The Zoom/Pan window's "+": dialog units (7, 44) to (19, 56), 2 pixels a
# unit in the system font.
press_plus() { xdotool mousemove --window "$zoom_pan" 26 100 click 1; sleep 0.2; }

# The Save As dialog's file list shows a name in its first row (dark text on
# white around (125..185, 64..76)).
dialog_lists_a_file() {
  import -window "$1" "$scratch/dialog.png"
  convert "$scratch/dialog.png" -crop 60x12+125+64 -format "%[fx:minima.intensity < 0.4 ? 1 : 0]" info:- | grep -q 1
}
is_pwad() { [ "$(head -c 4 "$1")" = PWAD ]; }
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# --- What the saved file holds, and playing it ------------------------------------------

# One line: the record counts, every sidedef's sector, the thing, the
# vertexes and every linedef's ends.
describe_level() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
count, offset = struct.unpack('<ii', data[4:12])
lumps = {}
for i in range(count):
    pos, size, name = struct.unpack('<ii8s', data[offset + 16 * i:offset + 16 * i + 16])
    lumps[name.rstrip(b'\0').decode()] = data[pos:pos + size]
def records(name, size, fmt):
    raw = lumps.get(name, b'')
    return [struct.unpack(fmt, raw[i:i + size]) for i in range(0, len(raw) - size + 1, size)]
things = records('THINGS', 10, '<5h')
vertexes = records('VERTEXES', 4, '<2h')
lines = records('LINEDEFS', 14, '<7h')
sides = records('SIDEDEFS', 30, '<2h8s8s8sh')
sectors = records('SECTORS', 26, '<2h8s8s3h')
print(len(things), len(vertexes), len(lines), len(sides), len(sectors),
      'sides:' + ','.join(str(s[5]) for s in sides),
      'thing:%d@%d,%d' % (things[0][3], things[0][0], things[0][1]) if things else 'nothing',
      'vertexes:' + ' '.join('%d,%d' % v for v in vertexes),
      'lines:' + ','.join('%d-%d' % (l[0], l[1]) for l in lines))
PY
}

# dsda-doom plays a 5-second demo (walking and turning) on MAP01 of the
# level, headless, to its last tic.
play_level() {
  local demo="$scratch/walk.lmp" tics=175
  python3 - "$demo" "$tics" <<'PY'
import sys
tics = int(sys.argv[2])
demo = bytes([109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0])
demo += b''.join(bytes([25, 0, 3 if t % 70 < 35 else 0, 0]) for t in range(tics))
open(sys.argv[1], 'wb').write(demo + b'\x80')
PY
  mkdir -p "$scratch/doom-home"
  HOME="$scratch/doom-home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "${DSDA_DOOM:-/usr/games/dsda-doom}" -iwad "$freedoom/freedoom2.wad" -file "$1" -nosound -timedemo "$demo" \
    </dev/null >"$scratch/dsda.log" 2>&1 || fail "dsda-doom ended with $?"
  grep -q "Timed $tics gametics" "$scratch/dsda.log" || fail "dsda-doom did not play the demo to its end"
}

# --- The room -----------------------------------------------------------------------

start_display
new_user
(cd "$user_dir/work" && exec "$kivedit") >"$scratch/kivedit.log" 2>&1 &
editor_pid=$!
started_pids+=($editor_pid)
wait_window "Kiv Doom Level Editor V1.0"
main_window=$window_id
wait_window "Zoom/Pan"
zoom_pan=$window_id

choose_menu 19 n  # File, New
wait_window "Kiv Edit - Untitiled"
map_y=$(map_top) || fail "no map in the main window"

# A new level's view: 8 map units a pixel, map (0, 0) at the map's top left.
# The corners, clockwise on the screen; the room is 1600 units wide.
corners=("300 200" "500 200" "500 400" "300 400")
choose_mode v
for c in "${corners[@]}"; do map_click $c 3; done
choose_mode l
press_plus
for c in "${corners[@]}" "${corners[0]}"; do map_click $c 1; done
map_click 600 100 3
choose_mode s
press_plus
for c in "${corners[@]}" "${corners[0]}"; do map_click $c 1; done
map_click 600 100 3
choose_mode t
map_click 400 300 3
import -window root "$scratch/drawn.png"

# Save As by mouse: a click on the file the dialog lists (an older room.wad,
# which the save replaces without asking), then on Save.
room="$user_dir/work/room.wad"
echo "an older room" >"$room"
choose_menu 19 a
wait_window "Save As"
dialog=$window_id
wait_for "the dialog to list room.wad" dialog_lists_a_file "$dialog"
xdotool mousemove --window "$dialog" 160 70 click 1
sleep 0.5
xdotool mousemove --window "$dialog" 567 358 click 1
wait_window "Kiv Edit - $room"
wait_for "room.wad to be written" is_pwad "$room"

want="1 4 4 4 1 sides:0,0,0,0 thing:1@3200,-2400"
want+=" vertexes:2400,-1600 4000,-1600 4000,-3200 2400,-3200 lines:0-1,1-2,2-3,3-0"
got=$(describe_level "$room")
[ "$got" = "$want" ] || fail "the saved room holds \"$got\", not \"$want\""
choose_menu 19 x  # File, Exit
wait_for "the editor to end" process_ended "$editor_pid"

built="$user_dir/work/room-built.wad"
printf '%s\n%s\n' "$room" "$built" | "$pex11" >"$scratch/pex11.log" 2>&1 || fail "pex11 ended with $?"
is_pwad "$built" || fail "pex11 wrote no level"
play_level "$built"
echo "passed: a square room drawn, saved, built and played ($wm)"
