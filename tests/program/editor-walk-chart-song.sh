#!/usr/bin/env bash
# The chart editor's Song tab in the real binary on Xvfb, with the in-game
# file prompt: the walk's chart (the editor's fixture chart under Tutorial's
# name, its first section the opponent's) is opened in the editor from the
# song list. Another Opponent is picked from its list (the opponent's head
# over the grid changes), "+" steps the tempo, "Save" opens the file
# prompt, where the path is typed and ENTER writes the chart, tab-indented,
# with the new opponent and tempo. ESC autosaves and opens the test play, ESC
# there comes back; "Clear notes" asks first (screenshot) and OK empties the
# grid; "Load Autosave" reopens the editor on the autosaved chart: its notes
# and the new opponent are back.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
xgame_args=(--trace-input --file-dialog=prompt)
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

use_walk_chart chart-drawn

# The grid's top on the screen: the first light pixel down the column of
# lane 7 (no note there near the top). The camera follows the strum line, so
# where the grid stands depends on the song's position; every check on the
# grid and the heads is made from it (dy: its distance from 310).
grid_top() {
  convert "$last_shot" -crop 1x300+635+200 +repage -colorspace Gray -depth 8 txt:- 2>/dev/null |
    awk -F'[,:]' '/gray\(/ && !found { split($0, a, "gray\\("); if (a[2] + 0 > 128) { print 200 + $2; found = 1 } }'
}
dy=0
find_grid() {
  local top
  top="$(grid_top)"
  [ -n "$top" ] || fail "no grid found on the screen"
  dy=$((top - 310))
}
# The first section's notes in their lane colours (a step is 40 pixels, a
# lane 40 pixels right of the event column): lane 0 at 0 ms purple (dimmed
# when the strum line is on it), lane 3 at 300 ms red, lane 5 at 500 ms cyan,
# lane 6 at 600 ms green.
has_notes() {
  leans 330 $((320 + dy)) 20 20 r g 0.07 && leans 450 $((440 + dy)) 20 20 r b 0.3 &&
    leans 530 $((520 + dy)) 20 20 b r 0.4 && leans 570 $((560 + dy)) 20 20 g r 0.25
}
# Every one of those cells shows the bare grid: no colour leans either way.
no_notes() {
  ! leans 330 $((320 + dy)) 20 20 r g 0.05 && ! leans 450 $((440 + dy)) 20 20 r b 0.1 &&
    ! leans 530 $((520 + dy)) 20 20 b r 0.1 && ! leans 570 $((560 + dy)) 20 20 g r 0.1
}
# The opponent's head (left in the opponent's section): the opponent's
# purple, or the player's red cap once "bf" is the opponent.
left_head_purple() { leans 390 $((268 + dy)) 30 28 b g 0.05; }
left_head_red() { leans 390 $((268 + dy)) 30 28 r b 0.15; }
# The confirmation's plain grey panel, where the tab box shows without it.
is_confirmation() { bright 700 300 80 15 0.55 0.65 && ! leans 700 300 80 15 b r 0.03; }
not_confirmation() { ! is_confirmation; }
# The Opponent list open: its white rows below the tab box.
opponent_list_open() { bright 680 455 100 50 0.8 1; }
# The file prompt shades the screen: the grid below it goes dark.
is_file_prompt() { bright 300 600 150 100 0 0.6; }

not_chart_editor() { ! bright 700 100 200 300 0.85 1; }

open_chart_editor_on_tutorial
shot song-tab
find_grid
has_notes || fail "the editor does not show the walk chart's notes"
left_head_purple || fail "the opponent's head is not the opponent's"

# The tab box's page starts at (660, 45). The Opponent list's header at
# (670, 275), its drop button at its right end; the first entry ("bf", the
# character list's first line) opens right under the header.
click_at 779 285
wait_screen opponent-list opponent_list_open 5 || fail "the Opponent list did not open"
click_at 720 305
sleep 0.5
wait_screen opponent-picked left_head_red 5 || fail "picking bf as the opponent did not change the opponent's head"

# "+" of the song's tempo (the stepper at (670, 115)).
click_at 751 123
sleep 0.3

# "Save" (at (770, 53)) opens the file prompt: the path retyped, then ENTER.
saved="$work/saved-chart.json"
click_at 810 63
wait_screen save-prompt is_file_prompt 5 || fail "\"Save\" did not open the file prompt"
xdotool key --delay 5 --repeat 300 BackSpace
xdotool type --delay 20 "$saved"
sleep 0.3
xdotool key Return
for _ in $(seq 50); do [ -s "$saved" ] && break; sleep 0.1; done
[ -s "$saved" ] || fail "ENTER in the file prompt wrote no chart"
grep -q $'^\t"song": {$' "$saved" || fail "the saved chart is not tab-indented"
grep -q $'^\t\t"player2": "bf",$' "$saved" || fail "the saved chart does not name the new opponent"
grep -q $'^\t\t"bpm": 151,$' "$saved" || fail "the saved chart does not hold the stepped tempo"

# ESC autosaves the chart and opens the test play (no tab box); ESC there
# comes back to the editor.
tap Escape
wait_screen test-play not_chart_editor 10 || fail "ESC did not open the test play"
sleep 1
# The test play takes no keys under its fade-in: ESC may have to come again.
press_until Escape back-in-editor is_chart_editor 4 5 || fail "ESC in the test play did not come back to the editor"
sleep 1
shot back-in-editor
find_grid

# "Clear notes" (at (980, 385)) asks first; OK empties every section.
click_at 1020 395
wait_screen clear-asked is_confirmation 5 || fail "\"Clear notes\" did not ask first"
has_notes || fail "the notes went before the answer"
click_at 587 415
wait_screen cleared not_confirmation 5 || fail "OK did not close the confirmation"
sleep 0.5
shot cleared
no_notes || fail "OK did not clear the notes"

# "Load Autosave" (at (860, 113)) restarts the editor on the autosaved chart.
click_at 900 123
wait_screen autosave-loaded has_notes 10 || fail "\"Load Autosave\" did not bring the notes back"
sleep 1
shot autosave-settled
find_grid
has_notes || fail "the autosaved chart's notes went again"
left_head_red || fail "the autosaved chart does not hold the new opponent"

stop_cleanly
no_faults_logged
echo "screenshots in $shots"
