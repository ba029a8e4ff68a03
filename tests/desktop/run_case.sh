#!/usr/bin/env bash
# One case of the desktop suite: the real programs on the xcb platform under
# Xvfb, with or without openbox, driven by real key and mouse events
# (xdotool sends them through the X server's test extension, the path of a
# keyboard and a mouse).
#
#   run_case.sh CASE none|openbox KIVEDIT PEX11W
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop.sh"

case_name=$1
wm=$2
kivedit=$3
pex11w=$4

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
  choose_menu "$main_window" 19 8 a
  wait_window "Save As"
  xdotool type --delay 20 map05
  xdotool key Return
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

# time_until_destroyed WINDOW: milliseconds from now until the window is
# gone, which for a modal dialog means its loop returned (the widget is
# deleted by the main loop only).
time_until_destroyed() {
  local start
  start=$(now_ms)
  wait_for "the dialog to return" window_destroyed "$1"
  echo $(($(now_ms) - start))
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
  choose_menu "$main_window" 57 8 s
  wait_window "Sector Editor"
  local sectors=$window_id
  click_in "$sectors" 140 20
  xdotool key ctrl+a
  xdotool type --delay 20 200
  click_in "$sectors" 100 170
  wait_for "the flat list" popup_shown
  xdotool key Down Down Down Down Down Down Down Down Down Return
  choose_menu "$main_window" 19 8 a
  wait_window "Save As"
  xdotool type --delay 20 edited
  xdotool key Return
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

cases=$(declare -F | sed -n 's/^declare -f case_//p')
echo "$cases" | grep -qx "$case_name" || { echo "unknown case $case_name; cases: $cases" >&2; exit 2; }
new_user  # first: the window manager runs as that user too
start_display "$wm"
"case_$case_name"
echo "passed: $case_name ($wm)"
