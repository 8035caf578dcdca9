#!/usr/bin/env bash
# The whole chart editor in the real binary on Xvfb, from a fresh save root,
# with the in-game file prompt for its dialogs, driven by real key presses and
# clicks, screenshots polled for the look of each screen (kept for a person to
# look at).
#   From the main menu the editor key (7) opens the editor menu, UP selects
#   "Chart Editor" and ENTER opens the chart editor on the default "Test"
#   chart: its empty grid, the player's head on the left of its must-hit
#   section and the opponent's on the right, the tab box. The Charting tab's
#   "Metronome Enabled", "Visible Waveform", "Waveform for Instrumental" and
#   both "Play Sound" boxes are ticked; clicks place a run of notes one step
#   apart in lane 0, notes in two other lanes and an event, shown at their
#   cells over the blue waveform, and a second run on the next section (D,
#   then A back). SPACE plays the song (two screenshots: the grid moved under
#   the strum line, the passed notes dimmed) and SPACE pauses it. ESC opens
#   the test play: its receptors and the placed notes rising; presses of the
#   left key during the runs score hits (the HUD's count of hits changes from
#   0), and ESC returns to the editor on the same section. The Song tab's
#   "Save" and ENTER in the prompt write the chart file, with tab indentation,
#   the placed notes and the event; BACKSPACE returns to the editor menu.
#   (The headless replay of these inputs, with the sounds and the counts
#   exact, is the game test ChartEditorWalkReplay.)
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
xgame_args=(--trace-input --file-dialog=prompt)
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

copy_game_folder

# The camera follows the strum line, on the shown section's start: world
# (x, y) of the grid is screen (x + 279.5, y + top - 0.5), a step 40 pixels
# down, the event column first, then the opponent's four lanes and the
# player's four (lane n at screen x 320 + 40 n).
top=360
# The file prompt: its light panel over the dimmed screen, its title band.
is_save_prompt() { bright 420 310 440 100 0.8 1 && bright 20 500 200 200 0 0.15; }
# The test play (its background tint is chosen at random): the grey receptors
# of both sides along the top, no tab box.
is_test_play() { bright 750 70 80 60 0.3 0.7 && bright 110 70 80 60 0.3 0.7 && ! bright 700 100 200 300 0.85 1; }
peak() { convert "$last_shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:maxima]' info: 2>/dev/null; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
# The highest red-over-green of a region's pixels: most_red X Y W H.
most_red() {
  convert "$last_shot" -crop "$3x$4+$1+$2" +repage -fx 'r-g' -colorspace Gray -format '%[fx:maxima]' info: 2>/dev/null
}
# Whether the lanes of two screenshots differ in more than N pixels (the
# event column holds the selected entry, which pulses): grid_change A B N.
grid_change() {
  convert "$1" -crop 318x720+321+0 +repage "$work/grid-a.png"
  convert "$2" -crop 318x720+321+0 +repage "$work/grid-b.png"
  [ "$(compare -metric AE -fuzz 10% "$work/grid-a.png" "$work/grid-b.png" null: 2>&1 | awk '{ print int($1) }')" -gt "$3" ]
}
# The most vivid pixel of a region: the chroma of pixels brighter than 0.7
# (the notes' colours, never the dark or grey background): vivid X Y W H.
vivid() {
  convert "$last_shot" -crop "$3x$4+$1+$2" +repage \
    -fx '(max(r,max(g,b)) > 0.7) * (max(r,max(g,b)) - min(r,min(g,b)))' -colorspace Gray -format '%[fx:maxima]' info:
}
# The test play with its HUD lines drawn.
test_play_hud() { is_test_play && above "$(peak 400 672 480 18)" 0.8; }
# Notes in colour in the player's lanes below the receptors.
notes_rising() { is_test_play && above "$(vivid 740 170 440 520)" 0.4; }
# A region of the last screenshot kept as an image: crop X Y W H NAME.
crop() { convert "$last_shot" -crop "$3x$4+$1+$2" +repage "$work/$5.png"; }
# Whether a region looks as a kept one: same_as X Y W H NAME.
same_as() {
  crop "$1" "$2" "$3" "$4" now
  [ "$(compare -metric AE -fuzz 10% "$work/$5.png" "$work/now.png" null: 2>&1 | awk '{ print int($1) }')" -lt 10 ]
}
# The position read-out right of the tab box shows "Section: 0" (or not).
on_first_section() { same_as 1000 72 90 18 section-before; }
is_second_section() { ! on_first_section && is_chart_editor; }
# The glyph after "Hits: " on the HUD's bottom line (centred: found from the
# line's left edge), black and white: hits_digit NAME.
hits_digit() {
  local left
  convert "$last_shot" -crop 480x18+400+672 +repage -colorspace Gray -threshold 75% "$work/hud-line.png"
  left="$(convert "$work/hud-line.png" -trim -format '%X' info:)"
  convert "$work/hud-line.png" -crop "12x18+$((${left#+} + 64))+0" +repage "$work/$1.png"
}
same_digit() {
  [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | awk '{ print int($1) }')" -lt 4 ]
}
no_note_in_lane() { ! leans $((325 + 40 * $1)) $((top + 20)) 30 300 "$2" "$3" 0.1; }

seen_save
start_game
to_main_menu

press_until 7 editor-menu is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu"
step Up chart-selected is_editor_menu_last_row 4 || fail "UP on the first row did not select Chart Editor"
press_until Return chart-editor is_chart_editor 3 8 || fail "ENTER on Chart Editor did not open the chart editor"
sleep 2
shot test-chart
is_chart_editor || fail "the chart editor did not settle"
# The "Test" chart has no notes: no lane holds a note's colour.
no_note_in_lane 0 r g || fail "a note in lane 0 of the empty Test chart"
no_note_in_lane 3 r b || fail "a note in lane 3 of the empty Test chart"
# Its first section is a must-hit one: the player's head (red cap) on the
# left, the opponent's (purple) on the right.
leans 390 $((top - 42)) 30 28 r b 0.15 || fail "the left head is not the player's"
leans 548 $((top - 42)) 30 28 b g 0.05 || fail "the right head is not the opponent's"

# The Charting tab (its header on the fixed tab box, whose pages start at
# screen (660, 45)): "Metronome Enabled", "Visible Waveform", "Waveform for
# Instrumental" and both "Play Sound" boxes, each ticked green.
click_at 930 35
for box in "678 68" "678 143" "798 143" "678 393" "798 393"; do click_at $box; done
sleep 0.5
shot charting-ticked
for box in "678 68" "678 143" "798 143" "678 393" "798 393"; do
  set -- $box
  leans $(($1 - 5)) $(($2 - 5)) 10 10 g r 0.15 || fail "the Charting tab's box at ($1, $2) is not ticked"
done

# Clicks on the grid: the run of seven notes one step apart in lane 0 (steps
# 1 to 7), the player's up (lane 2) at step 8, the opponent's down (lane 5)
# at step 3 and an event in the event column at step 2.
cell() { click_at $((280 + 40 * $1 + 20)) $((top + 40 * $2 + 20)); sleep 0.2; }
run_steps="1 2 3 4 5 6 7"
for step in $run_steps; do cell 1 "$step"; done
cell 3 8
cell 6 3
cell 0 2
sleep 0.5
shot placed
for step in $run_steps; do
  leans 330 $((top + 40 * step + 10)) 20 20 r g 0.15 || fail "no purple note in lane 0 at step $step"
done
leans 410 $((top + 330)) 20 20 g r 0.25 || fail "no green note in lane 2 at step 8"
leans 530 $((top + 130)) 20 20 b r 0.4 || fail "no cyan note in lane 5 at step 3"
above "$(peak 100 $((top + 80)) 170 40)" 0.5 || fail "no label for the event at step 2"
# The instrumental's waveform: blue bars about the middle of the lanes.
leans 440 $((top + 10)) 80 340 b r 0.15 || fail "no blue waveform in the lanes"
crop 1000 72 90 18 section-before

# A longer run in lane 0 on the second section (D shows it, A the first
# again), so that the test play's presses meet notes however late they come.
tap d
wait_screen second-section is_second_section 5 || fail "D did not show the second section"
second_steps="1 2 3 4 5 6 7 8"
for step in $second_steps; do cell 1 "$step"; done
sleep 0.3
shot second-placed
for step in $second_steps; do
  leans 330 $((top + 40 * step + 10)) 20 20 r g 0.08 || fail "no purple note in lane 0 at step $step of the second section"
done
press_until a first-section on_first_section 3 3 || fail "A did not return to the first section"

# SPACE plays: the view follows the strum line down the grid, and the notes
# it has passed are dimmed; SPACE again pauses.
tap space
sleep 0.2
shot playing-early
sleep 0.3
shot playing-later
tap space
grid_change "$shots/$(printf '%03d' $((shot_count - 1)))-playing-early.png" "$last_shot" 2000 ||
  fail "the grid did not move while the song played"
# Above the strum line (screen y 360) lane 0 holds passed notes, dimmed.
pale() { awk -v m="$(most_red 322 "$1" 36 "$2")" 'BEGIN { exit !(m > 0.08 && m < 0.3) }'; }
pale 0 350 || fail "the passed notes of lane 0 are not dimmed"
sleep 0.3
shot paused
sleep 0.5
shot paused-later
! grid_change "$shots/$(printf '%03d' $((shot_count - 1)))-paused.png" "$last_shot" 200 ||
  fail "the grid still moves after SPACE paused the song"
# Back to the first section (A) if the song went on past it.
if ! on_first_section; then
  press_until a first-section on_first_section 3 3 || fail "A did not return to the first section"
fi

# ESC opens the test play of the shown section: the receptors along the top,
# the placed notes below them rising; presses of the left key during the runs
# score hits (the HUD's hit count, "Hits: 0" on its first frame, changes);
# ESC returns to the editor on the same section.
# A loaded machine can take seconds over one screenshot while the notes
# pass: a second test play (its files loaded by then) gets another chance.
rising=0
for attempt in 1 2; do
  tap Escape
  wait_screen test-play test_play_hud 15 || fail "ESC did not open the test play"
  hits_digit no-hits  # nothing pressed yet
  ( for _ in $(seq 60); do xdotool keydown Left; sleep 0.03; xdotool keyup Left; sleep 0.03; done ) &
  presser=$!
  if wait_screen test-play-rising notes_rising 4; then rising=1; fi
  wait "$presser"
  [ "$rising" = 1 ] && break
  [ "$attempt" = 2 ] || press_until Escape back-for-another is_chart_editor 3 10 || fail "ESC did not return from the test play"
done
[ "$rising" = 1 ] || fail "the placed notes do not rise below the player's receptors"
shot test-play-pressed
is_test_play || fail "the test play ended while the keys were pressed"
hits_digit hits
! same_digit hits no-hits || fail "the HUD still reads \"Hits: 0\" after the presses"
press_until Escape back-in-editor is_chart_editor 3 10 || fail "ESC did not return from the test play"
sleep 1
shot back-in-editor
on_first_section || fail "the editor came back on another section"
leans 330 $((top + 50)) 20 20 r g 0.15 || fail "the run's first note is not on the grid after the test play"

# The Song tab's "Save" opens the in-game prompt on the song's file in the
# folder the game runs from; ENTER writes it there.
saved="$gamedir/test.json"
rm -f "$saved"
click_at 690 35
click_at 810 63
wait_screen save-prompt is_save_prompt 5 || fail "\"Save\" did not open the file prompt"
tap Return
for _ in $(seq 20); do [ -s "$saved" ] && break; sleep 0.25; done
[ -s "$saved" ] || fail "ENTER in the prompt wrote no chart file"
wait_screen saved is_chart_editor 5 || fail "the prompt did not close after saving"
# Tab indentation, the chart below "song", its name and tempo as the editor holds them.
grep -qP '^\t"song": \{$' "$saved" || fail "the chart file is not indented with tabs: $(head -c 300 "$saved")"
flat="$(tr -d ' \t\n' <"$saved")"
case "$flat" in *'"song":"Test"'*) ;; *) fail "the chart file does not name the song Test";; esac
case "$flat" in *'"bpm":150'*) ;; *) fail "the chart file does not hold the tempo 150";; esac
for note in $(for step in $run_steps; do echo "$((step * 100)),0"; done) 800,2 300,5; do
  case "$flat" in *"[$note,0"*) ;; *) fail "the chart file does not hold the note [$note, 0]";; esac
done
case "$flat" in *'[200,[['*) ;; *) fail "the chart file does not hold the event at 200 ms";; esac

press_until BackSpace editor-menu-from-chart is_editor_menu 3 6 || fail "BACKSPACE from the chart editor did not return"

stop_cleanly
no_faults_logged
echo "screenshots in $shots"
