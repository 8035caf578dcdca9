#!/usr/bin/env bash
# Making chart entries in the chart editor of the real binary on Xvfb, with
# the mouse and the keyboard as a person would: the copy of the game folder
# holds the walk's chart (one typed note in lane 3 at 800 ms) under Tutorial's
# name; the song list opens on Tutorial, ENTER plays it and the chart key (7)
# opens the editor on it. A click in lane 1 and one in the event column place
# a note and an event entry, a second click deletes the note, a CONTROL-click
# selects the chart's note and the Note tab shows its time and type, choosing
# "3. Hurt Note" in the tab's list retypes it (its label on the grid changes),
# typing into the Events tab's "Value 1" changes the event's label beside the
# grid, and "+" and ">" step the tab's counter. The screenshots are kept for a
# person to look at.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

use_walk_chart chart-entries

# The grid's left edge is at screen x 279.5 (the camera centres on the strum
# line's middle); its top is found in the screenshot: the first light pixel
# of the event column below the dark background.
grid_top() {
  convert "$last_shot" -crop 1x720+300+0 +repage txt:- 2>/dev/null |
    sed -n 's/^0,\([0-9]*\): (\([0-9.]*\),.*/\1 \2/p' | awk '$2 > 200 && !found { print $1; found = 1 }'
}
cell_x() { echo $((280 + $1 * 40 + 20)); }
cell_y() { echo $((top + $1 * 40 + 20)); }
# The mouse out of the grid and the tab box, so that the grid's marker hides.
park_mouse() { xdotool mousemove --window "$window" 1200 700; sleep 0.3; }
# A shot after the pointer went out of the way: snap NAME.
snap() { park_mouse; shot "$1"; }
# How many pixels of a region differ between two screenshots: differs A B X Y W H MIN.
differs() {
  local count
  convert "$1" -crop "$5x$6+$3+$4" +repage "$work/crop-a.png"
  convert "$2" -crop "$5x$6+$3+$4" +repage "$work/crop-b.png"
  count="$(compare -metric AE -fuzz 2% "$work/crop-a.png" "$work/crop-b.png" null: 2>&1 || true)"
  awk -v n="${count%% *}" -v m="$7" 'BEGIN { exit !(n + 0 >= m) }'
}
control_click_at() { xdotool keydown ctrl; sleep 0.1; click_at "$1" "$2"; xdotool keyup ctrl; sleep 0.1; }
# Regions of the tab box (screen pixels): the Note tab's strum-time field and
# note-type list header, the Events tab's counter; the event labels left of
# the grid on a row.
strum_field=(670 110 180 14)
type_header=(670 150 100 20)
counter=(740 121 256 14)
label_row() { echo 90 $((top + $1 * 40)) 185 40; }

open_chart_editor_on_tutorial
snap opened
opened="$last_shot"
top="$(grid_top)"
[ -n "$top" ] || fail "no grid top found"

# A note in lane 1 (the grid's third column) at 400 ms, an event entry at 600 ms.
click_at "$(cell_x 2)" "$(cell_y 4)"
click_at "$(cell_x 0)" "$(cell_y 6)"
snap placed
placed="$last_shot"
leans "$(($(cell_x 2) - 10))" "$(($(cell_y 4) - 10))" 20 20 b r 0.4 || fail "no lane-1 note where the click was"
differs "$opened" "$placed" "$(($(cell_x 0) - 15))" "$(($(cell_y 6) - 15))" 30 30 100 ||
  fail "no event marker in the event column"
# shellcheck disable=SC2046
differs "$opened" "$placed" $(label_row 6) 100 || fail "no label beside the new event"

click_at "$(cell_x 2)" "$(cell_y 4)"
snap note-deleted
! leans "$(($(cell_x 2) - 10))" "$(($(cell_y 4) - 10))" 20 20 b r 0.2 || fail "a second click left the note"

# The Note tab, then CONTROL on the chart's note (lane 3 at 800 ms, "Alt Animation").
click_at 810 35
snap note-tab
note_tab="$last_shot"
control_click_at "$(cell_x 4)" "$(cell_y 8)"
snap note-selected
selected="$last_shot"
differs "$note_tab" "$selected" "${strum_field[@]}" 3 || fail "the strum-time field does not show the note's time"
differs "$note_tab" "$selected" "${type_header[@]}" 40 || fail "the note-type list does not show the note's type"

# "3. Hurt Note": the list opens below its header, a row of 20 pixels each.
click_at 730 160
snap type-list-open
click_at 720 $((150 + 20 * 4 + 10))
snap retyped
differs "$selected" "$last_shot" "$(($(cell_x 4) - 20))" "$(($(cell_y 8) - 20))" 40 40 15 ||
  fail "the note's label did not change with its type"
differs "$selected" "$last_shot" "${type_header[@]}" 40 || fail "the list does not show the chosen type"

# The Events tab: the event entry selected, "Value 1" typed, then "+" and ">".
click_at 870 35
control_click_at "$(cell_x 0)" "$(cell_y 6)"
snap event-selected
before_typing="$last_shot"
click_at 770 161
xdotool type --delay 120 "BF"
sleep 0.3
click_at 900 400  # on the empty panel: the field lets go of the keyboard
snap value-typed
# shellcheck disable=SC2046
differs "$before_typing" "$last_shot" $(label_row 6) 20 || fail "typing into Value 1 left the event's label as it was"

click_at 850 105
snap added
differs "$last_shot" "$before_typing" "${counter[@]}" 3 || fail "\"+\" left the counter as it was"
added="$last_shot"
click_at 920 105
snap next
differs "$last_shot" "$added" "${counter[@]}" 3 || fail "\">\" left the counter as it was"

stop_cleanly
no_faults_logged
echo "screenshots in $shots"
