#!/usr/bin/env bash
# The chart editor's frame in the real binary on Xvfb: the copy of the game
# folder holds the walk's chart in place of Tutorial's (the editor's fixture
# chart, its first section the opponent's, its second the player's). SHIFT
# with ENTER on the song list opens the editor on Tutorial; the Charting tab's
# "Visible Waveform", "Metronome Enabled" and "Vortex Editor (BETA)" are
# clicked, and the waveform shows behind the lanes. SPACE plays: two
# screenshots a second apart show the grid moved under the strum line (the
# camera follows the strum line) with the receptors on it opaque, and then
# the view turned to the next section by itself; SPACE pauses; W and the
# wheel move the position back; Z and X change the zoom's text; TAB walks
# the five tabs; BACKSPACE returns to the editor menu with its music; opened
# again, ESC opens the test play, whose ESC comes back, and ENTER starts the
# game on the chart. The screenshots are kept for a person to look at.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

use_walk_chart chart-drawn

is_not_chart_editor() { ! is_chart_editor; }

# Pixels that differ between a region of two screenshots: changed A B X Y W H.
changed() {
  convert "$1" -crop "$5x$6+$3+$4" +repage "$work/a.png"
  convert "$2" -crop "$5x$6+$3+$4" +repage "$work/b.png"
  compare -metric AE -fuzz 8% "$work/a.png" "$work/b.png" null: 2>&1 | awk '{ print int($1) }' || true
}
at_least() { [ "$1" -ge "$2" ]; }
# The grid's lanes (below the heads, left of the tab box) and the read-out.
grid_changed() { changed "$1" "$2" 320 120 320 600; }
readout_changed() { changed "$1" "$2" 1000 50 200 120; }
# The brightest of the five tab buttons (0 to 4).
shown_tab() {
  local best=0 best_mean=-1 i mean
  for i in 0 1 2 3 4; do
    mean="$(region $((665 + 60 * i)) 28 50 14)"
    if awk -v m="$mean" -v b="$best_mean" 'BEGIN { exit !(m > b) }'; then best=$i; best_mean=$mean; fi
  done
  echo "$best"
}
# The screen row of the grid's top edge (the first lit row of lane 8's column,
# which the waveform leaves), or 720 when none shows: grid_top.
grid_top() {
  convert "$last_shot" -crop 20x720+610+0 +repage -resize 1x720\! -colorspace Gray -depth 8 txt:- 2>/dev/null |
    awk -F'[,:() ]+' 'NR > 1 && !found && $5 + 0 > 150 { top = $2; found = 1 } END { print found ? top : 720 }'
}
# The view shows a section's start below the heads: the view turned by itself
# (before the turn the grid's top only rises).
turned() { local top; top="$(grid_top)"; [ "$top" -ge 100 ] && [ "$top" -le 355 ]; }
opponent_head_left() { leans 390 318 30 28 b g 0.05 && leans 548 318 30 28 r b 0.15; }

seen_save
start_game
to_main_menu
to_song_list is_tutorial_red "Tutorial's red"
xdotool keydown shift
press_until Return chart-editor is_chart_editor 3 8 || { xdotool keyup shift; fail "SHIFT with ENTER did not open the chart editor"; }
xdotool keyup shift
sleep 1
shot editor-opened
opponent_head_left || fail "the editor did not open on the opponent's first section"

# The Charting tab and three of its boxes.
click_at 930 35
sleep 0.5
[ "$(shot charting-tab && shown_tab)" = 4 ] || fail "the Charting tab did not open"
click_at 675 140  # Visible Waveform
click_at 675 65   # Metronome Enabled
click_at 675 210  # Vortex Editor (BETA)
sleep 1
shot waveform
# The waveform's blue bars about the lanes' middle (world x 200, screen 479.5).
leans 460 380 40 300 b r 0.15 || fail "no waveform behind the lanes"
paused_shot="$last_shot"

tap space
sleep 0.6
shot playing-1
first="$last_shot"
sleep 1
shot playing-2
second="$last_shot"
at_least "$(grid_changed "$first" "$second")" 3000 || fail "the grid did not move under the strum line while playing"
at_least "$(readout_changed "$first" "$second")" 50 || fail "the read-out did not follow the music"
# The receptors on the strum line (screen row 360) are opaque while the
# music plays, faint while it stands: lane 8's, which no note or waveform
# covers there.
receptors() { region 605 365 30 30; }
paused_receptors="$(last_shot="$paused_shot" receptors)"
playing_receptors="$(receptors)"
awk -v p="$paused_receptors" -v q="$playing_receptors" 'BEGIN { exit !(p - q >= 0.04) }' ||
  fail "the receptors are no darker while playing ($paused_receptors, $playing_receptors)"

# The first section ends at 1.6 s: the view turns to the next by itself.
wait_screen turned turned 3 || fail "the view did not turn to the next section by itself"
tap space
sleep 0.5
shot paused-1
paused_first="$last_shot"
sleep 0.5
shot paused-2
at_least 300 "$(grid_changed "$paused_first" "$last_shot")" || fail "the grid still moves after SPACE"
before_back="$last_shot"
xdotool keydown w
sleep 0.25
xdotool keyup w
sleep 0.3
shot after-w
at_least "$(grid_changed "$before_back" "$last_shot")" 3000 || fail "W did not move the position back"
after_w="$last_shot"
xdotool mousemove --window "$window" 480 500 click 4
sleep 0.3
shot after-wheel
at_least "$(readout_changed "$after_w" "$last_shot")" 20 || fail "the wheel did not move the position"
# R: back to the shown section's start, the grid's top on the strum line.
tap r
sleep 0.5
shot reset
top="$(grid_top)"
[ "$top" -ge 355 ] && [ "$top" -le 365 ] || fail "R did not return to the section's start (grid top at $top)"

# Zoom: Z halves it, X brings it back.
# The zoom factor's glyphs of "Zoom: 1x" (top left; the frame-rate overlay's
# changing lines run through the rest of it).
zoom_text() { convert "$last_shot" -crop 40x11+66+10 +repage "$work/zoom-$1.png"; }
zoom_text one
tap z
sleep 0.4
shot zoomed-out
zoom_text half
at_least "$(compare -metric AE -fuzz 8% "$work/zoom-one.png" "$work/zoom-half.png" null: 2>&1 | awk '{ print int($1) }')" 15 ||
  fail "Z did not change the zoom's text"
tap x
sleep 0.4
shot zoomed-back
zoom_text back
at_least 5 "$(compare -metric AE -fuzz 8% "$work/zoom-one.png" "$work/zoom-back.png" null: 2>&1 | awk '{ print int($1) }')" ||
  fail "X did not bring the zoom back"

# TAB walks the five tabs from the Charting tab on.
for want in 0 1 2 3 4; do
  tap Tab
  sleep 0.4
  shot "tab-$want"
  [ "$(shown_tab)" = "$want" ] || fail "TAB did not show tab $want"
done

press_until BackSpace editor-menu is_editor_menu 3 6 || fail "BACKSPACE did not return to the editor menu"
wait_log "music freakyMenu volume 1.00 playing" 5 || fail "the editor menu's music did not start"
if ! is_editor_menu_last_row; then
  step Up chart-row is_editor_menu_last_row 4 || fail "the editor menu's chart row could not be selected"
fi
press_until Return chart-editor-again is_chart_editor 3 8 || fail "the chart editor did not open again"
sleep 1
press_until Escape test-play is_not_chart_editor 3 8 || fail "ESC did not open the test play"
sleep 1.5
shot test-play
# The test play: a receptor of the top rows and the white lines of its
# counters at the foot of the screen (its background's tint is random).
peak() { convert "$last_shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:maxima]' info: 2>/dev/null; }
is_test_play() {
  bright 140 60 40 40 0.2 0.7 && awk -v p="$(peak 530 610 220 80)" 'BEGIN { exit !(p >= 0.9) }'
}
is_test_play || fail "the test play does not show"
press_until Escape back-from-test-play is_chart_editor 3 8 || fail "the test play's ESC did not return to the chart editor"
sleep 1
press_until Return game is_not_chart_editor 3 8 || fail "ENTER did not leave the chart editor"
wait_log "Setting asset folder to" 5 || fail "ENTER did not start the game"
# The song's stage and receptors once the wipe has passed.
lit() { bright 0 80 1280 560 0.08 1; }
wait_screen game lit 15 || fail "the game did not show the song"

stop_cleanly
no_faults_logged
# The preferences and the autosave reached the save slot with ESC's autosave.
slot="$("$slot_reader" "$work/saves" wickerbell42 tamble)"
grep -q '"autosave":' <<<"$slot" || fail "the save slot lacks the autosave"
for key in chart_waveform chart_metronome chart_vortex; do
  grep -q "\"$key\": *true" <<<"$slot" || fail "the save slot lacks $key ticked"
done
for key in ignoreWarnings chart_playSoundBf chart_playSoundDad chart_noAutoScroll; do
  grep -q "\"$key\": *false" <<<"$slot" || fail "the save slot lacks $key unticked"
done
echo "screenshots in $shots"
