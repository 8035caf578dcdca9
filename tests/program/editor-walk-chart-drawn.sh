#!/usr/bin/env bash
# The chart editor drawing a real chart in the real binary on Xvfb: the copy
# of the game folder holds the walk's chart (the editor's fixture chart under
# Tutorial's name, so its tracks play, with its first section the opponent's
# and its second the player's) in place of Tutorial's normal chart; the song
# list opens on Tutorial, ENTER plays it and the chart key (7) opens the
# editor on it. The screenshot (kept for a person to look at) shows the first
# section's coloured notes in their lanes with their hold bars and type
# labels, the event markers with their labels to the left of the grid and the
# two heads over the grid, swapped for the opponent's section. Fifteen turns
# of the mouse wheel then scroll the dimmed next section into view.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

use_walk_chart chart-drawn

open_chart_editor_on_tutorial
shot chart-drawn

# The camera follows the strum line, on the song's start: world (x, y) of
# the grid is screen (x + 279.5, y + 359.5): a step is 40 pixels (100 ms at
# 150 beats a minute), a lane 40 pixels right of the event column. Each
# lane's note in its colour: lane 0 at 0 ms purple (dimmed: the strum line is
# on it), lane 3 at 300 ms red, lane 5 at 500 ms cyan, lane 6 at 600 ms green.
leans 330 370 20 20 r g 0.07 || fail "no purple note in lane 0 at 0 ms"
leans 450 490 20 20 r b 0.3 || fail "no red note in lane 3 at 300 ms"
leans 530 570 20 20 b r 0.4 || fail "no cyan note in lane 5 at 500 ms"
leans 570 610 20 20 g r 0.25 || fail "no green note in lane 6 at 600 ms"
# The holds of lane 1 (200 ms) and lane 6 (300 ms): white bars below their notes.
bright 377 450 3 50 0.9 1 || fail "no hold bar below the lane-1 note"
bright 577 640 3 70 0.9 1 || fail "no hold bar below the lane-6 note"
# The event labels, right-aligned to the left of the grid at 0 and 500 ms
# (the one at 0 ms dimmed with its marker), against the empty background
# above them.
peak() { convert "$last_shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:maxima]' info: 2>/dev/null; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
above "$(peak 100 360 170 36)" 0.25 || fail "no label for the event at 0 ms"
above "$(peak 90 565 180 30)" 0.5 || fail "no label for the events at 500 ms"
! above "$(peak 100 150 170 40)" 0.3 || fail "text where no event is"
# The heads over the grid, swapped in the opponent's section: the opponent's
# (purple) on the left, the player's (red cap) on the right.
leans 390 318 30 28 b g 0.05 || fail "the left head is not the opponent's"
leans 548 318 30 28 r b 0.15 || fail "the right head is not the player's"

# Fifteen turns of the wheel down move the song 1200 ms on (80 ms a turn):
# the grid rises 480 pixels under the strum line and the next section shows
# below the shown one, dimmed, its notes swapped to the other side (it is the
# player's): its lane-0 note at 1700 ms in lane 4's column, its lane-4 note
# at 1800 ms with its hold in lane 0's column.
xdotool mousemove --window "$window" 460 500
for _ in $(seq 15); do xdotool click 5; sleep 0.05; done
sleep 1
shot next-section
leans 490 560 20 20 r g 0.05 || fail "no dimmed note of the next section in lane 4's column"
leans 330 600 20 20 r g 0.05 || fail "no dimmed note of the next section in lane 0's column"
! leans 330 560 20 20 r g 0.05 || fail "the next section's lane-0 note is not swapped"

stop_cleanly
no_faults_logged
echo "screenshots in $shots"
