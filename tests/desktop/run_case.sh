#!/usr/bin/env bash
# One case of the desktop suite: the real programs on the xcb platform under
# Xvfb, with or without openbox, driven by real key and mouse events
# (xdotool sends them through the X server's test extension, the path of a
# keyboard and a mouse).
#
#   run_case.sh CASE none|openbox KIVEDIT PEX11W PEX11
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"

case_name=$1
wm=$2
kivedit=$3
pex11w=$4
pex11=$5

main_title="Kiv Doom Level Editor V1.0"

start_editor() {
  start_program kivedit "$kivedit"
  wait_window "$main_title"
  main_window=$window_id
  wait_window "Zoom/Pan"
  zoom_pan=$window_id
}

# File > New, so that there is a level to save.
new_level() {
  choose_menu "$main_window" 19 8 n
  wait_window "Kiv Edit - Untitiled"
}

# Keys typed into Save As reach its file-name field: a bare name is saved in
# the folder the dialog shows, which is the folder the editor started in.
case_save_as_types_a_name() {
  start_editor
  new_level
  save_as map05
  wait_for "map05.WAD to be written" test -s "$user_dir/work/map05.WAD"
  wait_window "Kiv Edit - $user_dir/work/map05.WAD"
}

# Escape cancels Open; the editor then takes keys and menus as before.
case_escape_cancels_open() {
  start_editor
  choose_menu "$main_window" 19 8 o
  wait_window "Open"
  local dialog=$window_id
  xdotool key Escape
  wait_for "Open to close" window_destroyed "$dialog"
  choose_menu "$main_window" 19 8 o
  wait_window "Open"
}

# Return closes a message box ("There is no level to save...").
case_return_closes_a_message_box() {
  start_editor
  choose_menu "$main_window" 19 8 s
  wait_window "Error"
  local box=$window_id
  xdotool key Return
  wait_for "the message box to close" window_destroyed "$box"
}

# Under a limit on the size of files (ulimit -f) smaller than the level (8 KB
# against freedoom2 MAP01's 76), Save As shows the failed save, leaves
# neither the file nor a temporary one, and the editor goes on: the limit's
# signal no longer ends it.
case_save_past_a_file_size_limit_is_reported() {
  start_program kivedit /usr/bin/prlimit --fsize=8192 "$kivedit"
  wait_window "$main_title"
  main_window=$window_id
  open_levels
  xdotool key Return  # MAP01, the chooser's first entry
  wait_window "Kiv Edit - levels.wad"
  save_as big.wad
  wait_window "Error"
  local box=$window_id
  xdotool key Return
  wait_for "the message box to close" window_destroyed "$box"
  local left
  left=$(ls -A "$user_dir/work")
  [ "$left" = levels.wad ] || fail "the failed save left $left"
  process_ended "$program_pid" && fail "the editor ended"
  choose_menu "$main_window" 19 8 x
  wait_exit "$program_pid"
}

# time_until_destroyed WINDOW: milliseconds from now until the window is
# gone, which for a modal dialog means its loop returned (the widget is
# deleted by the main loop only).
time_until_destroyed() {
  local start
  start=$(now_ms)
  wait_for "the dialog to return" window_destroyed "$1"
  echo $(($(now_ms) - start))
}

# File > Save As (the main window's menu), the name typed into the dialog
# and Return.
save_as() {
  choose_menu "$main_window" 19 8 a
  wait_window "Save As"
  xdotool type --delay 20 "$1"
  xdotool key Return
}

click_in() {
  local window=$1 x=$2 y=$3
  xdotool mousemove --window "$window" "$x" "$y"
  xdotool click 1
}

# A click on OK ends the About box at once, with no further input.
case_about_box_returns_on_ok() {
  start_editor
  choose_menu "$main_window" 57 8 a
  wait_window "About..."
  local box=$window_id
  # The middle of its Ok button: dialog units (89, 114) at 6 x 12 pixels per 4 x 8.
  xdotool mousemove --window "$box" 134 171
  local start
  start=$(now_ms)
  xdotool click 1
  wait_for "the About box to return" window_destroyed "$box"
  echo "About box returned $(($(now_ms) - start)) ms after the click ($wm)"
}

# Opens levels.wad (Freedoom's 32 levels) through File > Open; the level
# chooser comes up.
open_levels() {
  ln -s "${FREEDOOM_DIR:-/usr/share/games/doom}/freedoom2.wad" "$user_dir/work/levels.wad"
  choose_menu "$main_window" 19 8 o
  wait_window "Open"
  xdotool type --delay 20 levels.wad
  xdotool key Return
  wait_window "Select Level to Edit"
  chooser=$window_id
}

# measure_return WHAT: clicks (already placed and pressed by the caller's
# command), then waits for the chooser to return; prints the time.
chooser_returns() {
  local what=$1 start=$2
  wait_for "the level chooser to return" window_destroyed "$chooser"
  echo "level chooser returned $(($(now_ms) - start)) ms after the $what ($wm)"
  wait_window "Kiv Edit - levels.wad"
}

# OK in the level chooser ends it at once (its middle: dialog units (56, 110)).
case_level_chooser_returns_on_ok() {
  start_editor
  open_levels
  xdotool mousemove --window "$chooser" 84 165
  local start
  start=$(now_ms)
  xdotool click 1
  chooser_returns "click on OK" "$start"
}

# A double click on a level ends the chooser at once (the first entry).
case_level_chooser_returns_on_double_click() {
  start_editor
  open_levels
  xdotool mousemove --window "$chooser" 60 20
  local start
  start=$(now_ms)
  xdotool click --repeat 2 --delay 80 1
  chooser_returns "double click" "$start"
}

# outer_rect_is WINDOW "x y width height": the client and the frame around it.
outer_rect_is() {
  local x y w h left right top bottom
  read -r x y w h < <(client_rect "$1")
  read -r left right top bottom < <(frame_extents "$1")
  [ "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))" = "$2" ]
}

# three_starts "X Y WIDTH HEIGHT": starts and ends the editor three times;
# each time the window's outer rectangle, and the one saved, is that one.
three_starts() {
  local want=$1 run rects=()
  read -r x y w h <<<"$want"
  local saved="$x,$y,$((x + w)),$((y + h))"
  for run in 1 2 3; do
    start_editor
    # The frame (and with it the client size) may come later than the window.
    wait_for "the outer rectangle $want" outer_rect_is "$main_window" "$want"
    read -r fx fy fw fh < <(client_rect "$main_window")
    read -r left right top bottom < <(frame_extents "$main_window")
    choose_menu "$main_window" 19 8 x
    wait_exit "$program_pid"
    [ "$exit_status" -eq 0 ] || fail "the editor ended with $exit_status"
    rects+=("$(ini_value MainX),$(ini_value MainY),$(ini_value MainRight),$(ini_value MainBottom)")
    echo "start $run ($wm): saved ${rects[-1]}; client ${fw}x${fh} at ${fx},${fy}; frame $left $right $top $bottom"
  done
  for rect in "${rects[@]}"; do
    [ "$rect" = "$saved" ] || fail "saved rectangles: ${rects[*]}, not $saved"
  done
}

# The saved rectangle stays the one first asked for: the default, then one
# the user's KIVEDIT.INI gives.
case_saved_rectangle_is_stable() {
  three_starts "0 0 640 480"
  sed -i 's/^MainX=.*/MainX=100/; s/^MainY=.*/MainY=50/; s/^MainRight=.*/MainRight=600/; s/^MainBottom=.*/MainBottom=450/' \
    "$KIVEDIT_HOME/KIVEDIT.INI"
  three_starts "100 50 500 400"
}

# stacked_above UPPER LOWER: the window manager stacks UPPER above LOWER.
stacked_above() {
  local list upper lower i=0 w
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  for w in $list; do
    i=$((i + 1))
    [ "$((w))" = "$1" ] && upper=$i
    [ "$((w))" = "$2" ] && lower=$i
  done
  [ -n "${upper:-}" ] && [ -n "${lower:-}" ] && [ "$upper" -gt "$lower" ]
}

# A click on the map raises the main window (openbox); its tool windows stay
# above it.
case_tool_windows_stay_above_the_map() {
  start_editor
  wait_window "Thing Editor"
  local thing_editor=$window_id
  wait_for "Zoom/Pan above the main window" stacked_above "$zoom_pan" "$main_window"
  click_in "$main_window" 300 300
  # The window manager raises the clicked window at once; the tool windows
  # must end above it again.
  wait_for "the main window to be active" active_window_is "$main_window"
  wait_for "Zoom/Pan above the main window" stacked_above "$zoom_pan" "$main_window"
  wait_for "the Thing Editor above the main window" stacked_above "$thing_editor" "$main_window"
}
active_window_is() { [ "$(($(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')))" = "$(($1))" ]; }

# A tool window's caption offers no sizing, and none of the frame's
# buttons (openbox keeps minimize and close in any case) closes, hides or
# resizes it.
case_tool_windows_have_a_caption_only() {
  start_editor
  local actions
  actions=$(xprop -id "$zoom_pan" _NET_WM_ALLOWED_ACTIONS)
  echo "Zoom/Pan: $actions"
  for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT FULLSCREEN; do
    if grep -q "_NET_WM_ACTION_$action\b" <<<"$actions"; then fail "Zoom/Pan allows $action"; fi
  done
  read -r x y w h < <(client_rect "$zoom_pan")
  read -r left right top bottom < <(frame_extents "$zoom_pan")
  local frame_right=$((x + w + right)) title_y=$((y - top / 2))
  # The buttons at the caption's right end: close, maximize, minimize (openbox's default layout).
  for offset in 43 27 11; do
    xdotool mousemove $((frame_right - offset)) "$title_y" click 1
    # The click is handled once a later request is answered: the menu opens.
    choose_menu "$main_window" 57 8 Escape
    wait_for "the menu to close" not popup_shown
    wait_for "Zoom/Pan to be shown after the button $offset pixels from the right" window_shown "Zoom/Pan"
    [ "$(client_rect "$zoom_pan")" = "$x $y $w $h" ] || fail "the button $offset pixels from the right moved Zoom/Pan"
  done
  window_exists "$zoom_pan" || fail "Zoom/Pan was destroyed"
}
not() { ! "$@"; }

# Minimizing the main window takes its tool windows along (they cannot be
# minimized on their own, but do go with their owner), and restoring it
# brings them back.
case_tool_windows_go_and_come_back_with_the_main_window() {
  start_editor
  xdotool windowminimize "$main_window"
  wait_for "Zoom/Pan to go with the main window" window_gone "Zoom/Pan"
  wait_for "the main window to be minimized" window_gone "$main_title"
  xdotool windowactivate "$main_window"
  wait_window "$main_title"
  wait_for "Zoom/Pan to come back" window_shown "Zoom/Pan"
}

# Without a display each program says in one line what it needs, and fails.
case_no_display_is_one_line() {
  local program output status
  for program in "$kivedit" "$pex11w"; do
    status=0
    output=$(cd "$user_dir/work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= timeout "$wait_seconds" \
      "$program" 2>&1) || status=$?
    echo "$(basename "$program"): exit $status: $output"
    [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "$(basename "$program") ended with $status"
    [ "$(wc -l <<<"$output")" -eq 1 ] || fail "$(basename "$program") printed: $output"
    grep -q "needs a graphical display" <<<"$output" || fail "$(basename "$program") printed: $output"
  done
}

# The fields a save changed, as "LUMP[index].field: old -> new" lines: the
# five record lumps of MAP01 in the game's WAD against those of the saved file.
changed_fields() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
def lumps(path, marker):
    data = open(path, 'rb').read()
    _, count, offset = struct.unpack('<4sii', data[:12])
    entries = [struct.unpack('<ii8s', data[offset + 16 * i:offset + 16 * i + 16]) for i in range(count)]
    names = [name.rstrip(b'\0').decode('latin-1') for _, _, name in entries]
    first = names.index(marker) + 1
    return {names[i]: data[o:o + s] for i, (o, s, _) in enumerate(entries[first:first + 10], first)}
formats = {'THINGS': ('<5h', 'x y angle type flags'), 'VERTEXES': ('<2h', 'x y'),
           'LINEDEFS': ('<7h', 'start end flags special tag right left'),
           'SIDEDEFS': ('<2h8s8s8sh', 'x y upper lower middle sector'),
           'SECTORS': ('<2h8s8s3h', 'floor ceiling floorFlat ceilingFlat light special tag')}
before, after = lumps(sys.argv[1], 'MAP01'), lumps(sys.argv[2], 'MAP01')
for name, (form, fields) in formats.items():
    size = struct.calcsize(form)
    old = [struct.unpack_from(form, before[name], i) for i in range(0, len(before[name]), size)]
    new = [struct.unpack_from(form, after[name], i) for i in range(0, len(after[name]), size)]
    if len(old) != len(new): print(f'{name}: {len(old)} -> {len(new)} records')
    for i, (a, b) in enumerate(zip(old, new)):
        for field, x, y in zip(fields.split(), a, b):
            if x != y:
                show = lambda v: v.rstrip(b'\0').decode('latin-1') if isinstance(v, bytes) else v
                print(f'{name}[{i}].{field}: {show(x)} -> {show(y)}')
PY
}

# The property editors under real input. Thing Editor (Arial 9: 7 x 14 pixels
# per 4 x 8 units): "Deaf Guard" (units 8,60), the compass's 135 (56,188) and
# the next type in the list; Sector Editor: a brightness typed (68,6) and the
# floor flat nine entries on (44,92). The saved MAP01 differs from the game's
# in exactly those fields.
case_property_editors_edit_the_level() {
  cp "$here/../../editor/resources/sample-kivedit.ini" "$KIVEDIT_HOME/KIVEDIT.INI"
  start_editor
  open_levels
  xdotool key Return  # MAP01, the chooser's first entry
  wait_window "Kiv Edit - levels.wad"
  wait_window "Thing Editor"
  local things=$window_id
  click_in "$things" 24 113
  click_in "$things" 108 339
  click_in "$things" 80 16
  wait_for "the type list" popup_shown
  xdotool key Down Return
  import -window root "$scratch/thing-editor.png"
  choose_mode s
  wait_window "Sector Editor"
  local sectors=$window_id
  click_in "$sectors" 140 20
  xdotool key ctrl+a
  xdotool type --delay 20 200
  click_in "$sectors" 100 170
  wait_for "the flat list" popup_shown
  xdotool key Down Down Down Down Down Down Down Down Down Return
  save_as edited
  wait_for "edited.WAD to be written" test -s "$user_dir/work/edited.WAD"
  local changes
  changes=$(changed_fields "$user_dir/work/levels.wad" "$user_dir/work/edited.WAD")
  local expected="THINGS[0].angle: 0 -> 135
THINGS[0].type: 1 -> 2
THINGS[0].flags: 7 -> 15
SECTORS[0].floorFlat: AQF001 -> AQF010
SECTORS[0].light: 144 -> 200"
  [ "$changes" = "$expected" ] || fail "the saved level differs in: $changes"
  import -window root "$scratch/sector-editor.png"
}

# Linedef and Sidedef Editors under real input (System font: 2 pixels a unit):
# a double click in linedef mode shows the editor of the linedef nearest the
# pointer; "Two sided" (units 100,50) flips, "7" typed in Trigger (160,50),
# "Sides" (128,84); in the Sidedef Editor (Arial 9) the fourth texture of the
# list (84,8) set as the right side's wall with its "S" (124,40). The saved
# level differs in the linedef's flags and tag and its right side's wall only.
case_linedef_and_sidedef_editors_edit_the_level() {
  cp "$here/../../editor/resources/sample-kivedit.ini" "$KIVEDIT_HOME/KIVEDIT.INI"
  start_editor
  open_levels
  xdotool key Return
  wait_window "Kiv Edit - levels.wad"
  choose_mode l
  xdotool mousemove --window "$main_window" 420 300 click --repeat 2 --delay 80 1
  wait_window "Linedef Editor"
  local lines=$window_id
  click_in "$lines" 210 110
  click_in "$lines" 344 112
  xdotool key ctrl+a
  xdotool type --delay 20 7
  click_in "$lines" 280 182
  wait_window "Sidedef Editor"
  local sides=$window_id
  click_in "$sides" 206 24
  wait_for "the texture list" popup_shown
  xdotool key Down Down Down Return
  click_in "$sides" 227 80
  import -window root "$scratch/linedef-editors.png"
  save_as edited
  wait_for "edited.WAD to be written" test -s "$user_dir/work/edited.WAD"
  local changes
  changes=$(changed_fields "$user_dir/work/levels.wad" "$user_dir/work/edited.WAD")
  echo "$changes" | python3 -c '
import re, sys
lines = sys.stdin.read().splitlines()
flags = [re.match(r"LINEDEFS\[(\d+)\]\.flags: (-?\d+) -> (-?\d+)$", l) for l in lines]
flags = [m for m in flags if m]
assert len(flags) == 1, lines
line, old, new = flags[0].groups()
assert int(new) == int(old) ^ 4, lines
rest = [l for l in lines if not l.startswith(f"LINEDEFS[{line}].flags")]
assert len(rest) == 2 and re.match(rf"LINEDEFS\[{line}\]\.tag: -?\d+ -> 7$", rest[0]), lines
assert re.match(r"SIDEDEFS\[\d+\]\.middle: \S* -> \S+$", rest[1]), lines
' || fail "the saved level differs in: $changes"
}

# --- A square room drawn from New -------------------------------------------------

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

# choose_mode LETTER: the View menu's t, v, l or s; waits for the menu to go.
popup_gone() { ! popup_shown; }
choose_mode() {
  choose_menu "$main_window" 57 8 "$1"
  wait_for "the menu to close" popup_gone
}

# The Zoom/Pan window's "+": dialog units (7, 44) to (19, 56), 2 pixels a
# unit in the system font.
press_plus() {
  xdotool mousemove --window "$zoom_pan" 26 100 click 1
  sleep 0.2
}

is_pwad() { [ "$(head -c 4 "$1")" = PWAD ]; }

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
    "${DSDA_DOOM:-/usr/games/dsda-doom}" -iwad "${FREEDOOM_DIR:-/usr/share/games/doom}/freedoom2.wad" \
    -file "$1" -nosound -timedemo "$demo" </dev/null >"$scratch/dsda.log" 2>&1 || fail "dsda-doom ended with $?"
  grep -q "Timed $tics gametics" "$scratch/dsda.log" || fail "dsda-doom did not play the demo to its end"
}

# From New, as docs/USAGE.md tells a mapper: vertex mode, four right clicks
# for the corners; linedef mode, "+" and clicks on the corners clockwise and
# the first again; sector mode, "+" and a clockwise trace; thing mode, a
# right click inside for the player start. Saved with Save As (a name
# typed), checked record by record, built with pex11 and played in dsda-doom.
case_draws_a_square_room() {
  start_editor
  new_level
  map_y=$(map_top) || fail "no map in the main window"
  # A new level's view: 8 map units a pixel, map (0, 0) at the map's top
  # left. The corners, clockwise on the screen; the room is 1600 units wide.
  local corners=("300 200" "500 200" "500 400" "300 400") c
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

  local room="$user_dir/work/room.wad"
  save_as room.wad
  wait_window "Kiv Edit - $room"
  wait_for "room.wad to be written" is_pwad "$room"
  local got want="1 4 4 4 1 sides:0,0,0,0 thing:1@3200,-2400"
  want+=" vertexes:2400,-1600 4000,-1600 4000,-3200 2400,-3200 lines:0-1,1-2,2-3,3-0"
  got=$(describe_level "$room")
  [ "$got" = "$want" ] || fail "the saved room holds \"$got\", not \"$want\""
  choose_menu "$main_window" 19 8 x
  wait_exit "$program_pid"

  local built="$user_dir/work/room-built.wad"
  printf '%s\n%s\n' "$room" "$built" | "$pex11" >"$scratch/pex11.log" 2>&1 || fail "pex11 ended with $?"
  is_pwad "$built" || fail "pex11 wrote no level"
  play_level "$built"
}

cases=$(declare -F | sed -n 's/^declare -f case_//p')
echo "$cases" | grep -qx "$case_name" || { echo "unknown case $case_name; cases: $cases" >&2; exit 2; }
new_user  # first: the window manager runs as that user too
start_display "$wm"
"case_$case_name"
echo "passed: $case_name ($wm)"
