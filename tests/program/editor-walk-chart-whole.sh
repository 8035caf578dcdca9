#!/usr/bin/env bash
# The whole chart editor in the real binary on Xvfb, from a fresh save root,
# with the in-game file prompt for its dialogs, driven by real key presses and
# clicks, screenshots polled for the look of each screen (kept for a person to
# look at).
#   From the main menu the editor key (7) opens the editor menu, UP selects
#   "Chart Editor" and ENTER opens the chart editor on the default "Test"
#   chart: its empty grid, the player's head on the left of its must-hit
#   section and the opponent's on the right, the tab box; BACKSPACE returns to
#   the editor menu.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
xgame_args=(--trace-input --file-dialog=prompt)
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

# The light grid, the dark background left of it and the light tab box.
is_chart_editor() { bright 300 420 300 200 0.4 1 && bright 20 500 200 200 0 0.3 && bright 700 100 200 300 0.85 1; }

# The camera follows the strum line, on the song's start: world (x, y) of the
# grid is screen (x + 279.5, y + 359.5): a step is 40 pixels, the event
# column first, then the opponent's four lanes and the player's four (lane n
# at screen x 320 + 40 n).
no_note_in_lane() { ! leans $((325 + 40 * $1)) 380 30 300 "$2" "$3" 0.1; }

seen_save
start_game
to_main_menu

press_until 7 editor-menu is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu"
press_until Up chart-selected is_editor_menu_last_row 3 4 || fail "UP on the first row did not select Chart Editor"
press_until Return chart-editor is_chart_editor 3 8 || fail "ENTER on Chart Editor did not open the chart editor"
sleep 2
shot test-chart
is_chart_editor || fail "the chart editor did not settle"
# The "Test" chart has no notes: no lane holds a note's colour.
no_note_in_lane 0 r g || fail "a note in lane 0 of the empty Test chart"
no_note_in_lane 3 r b || fail "a note in lane 3 of the empty Test chart"
# Its first section is a must-hit one: the player's head (red cap) on the
# left, the opponent's (purple) on the right.
leans 390 318 30 28 r b 0.15 || fail "the left head is not the player's"
leans 548 318 30 28 b g 0.05 || fail "the right head is not the opponent's"

press_until BackSpace editor-menu-from-chart is_editor_menu 3 6 || fail "BACKSPACE from the chart editor did not return"

stop_cleanly
no_faults_logged
echo "screenshots in $shots"
