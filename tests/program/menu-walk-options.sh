#!/usr/bin/env bash
# The options walk: the real binary on Xvfb, real key presses, screenshots
# kept for a person to look at.
#   Main menu → options; the graphics page steps Framerate; the visuals page
#   cycles Time Bar, steps Health Bar Transparency, turns FPS Counter off and
#   cycles Pause Screen Song; the gameplay page ticks Downscroll and steps
#   Rating Offset and Safe Frames. After a restart the save holds every value,
#   the frame-rate counter's corner is empty and the pages show the values;
#   RESET on the gameplay page puts its defaults back.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/options-walk.sh"

is_options_menu() { is_options_bg && ! bright 45 640 60 30 0 0.4; }
is_page() { is_options_bg && bright 45 640 60 30 0 0.4; }
# The frame-rate counter's corner over the black title picture.
counter_shows() { bright 8 4 60 12 0.03 1; }
counter_hidden() { bright 8 4 60 12 0 0.01; }

field() { "$slot_reader" "$work/saves" wickerbell42 tamble | grep -o "\"$1\":[-a-zA-Z0-9. \"]*" || true; }
expect_field() { [ "$(field "$1")" = "\"$1\":$2" ] || fail "the save holds $(field "$1"), not $2 for $1"; }

# Opens the category $1 rows down from the current one.
open_page() {
  press Down "$1"
  press_until Return "page-$2" is_page 3 6 || fail "the $2 page did not open"
  sleep 0.5  # its first frames ignore the row keys
}
leave_page() { press_until Escape "left-$1" is_options_menu 3 6 || fail "BACK did not leave the $1 page"; }

seen_save
start_game
open_options counter_shows

# Graphics (3 down): Framerate (row 2) 60 -> 62.
open_page 3 graphics
press Down 2
press Right 2
shot graphics-framerate
leave_page graphics

# Visuals and UI: Time Bar (row 2) -> "Time Elapsed"; Health Bar (row 6) 100% -> 90%;
# FPS Counter (row 7) off; Pause Screen Song (row 8) "Tea Time" -> "None".
open_page 1 visuals
press Down 2
press Right
press Down 4
press Left
press Down
press Return
press Down
press Right
shot visuals-changed
leave_page visuals

# Gameplay: Downscroll (row 1) on; Rating Offset (row 6) 0 -> 1; Safe Frames (row 10) 10 -> 9.9.
open_page 1 gameplay
press Down
press Return
press Down 5
press Right
press Down 4
press Left
shot gameplay-changed
leave_page gameplay

stop_cleanly
expect_field framerate 62
expect_field timeBarType '"Time Elapsed"'
expect_field healthBarAlpha 0.9
expect_field showFPS false
expect_field pauseMusic '"None"'
expect_field downScroll true
expect_field ratingOffset 1
expect_field safeFrames 9.9

# Restart: the counter stays hidden; the pages show the saved values (screenshots);
# RESET on the gameplay page restores its defaults.
start_game
open_options counter_hidden
open_page 3 graphics-again
shot graphics-saved
leave_page graphics-again
open_page 1 visuals-again
press Down 8
shot visuals-saved
leave_page visuals-again
open_page 1 gameplay-again
shot gameplay-saved
press r
shot gameplay-reset
leave_page gameplay-again
stop_cleanly
expect_field downScroll false
expect_field ratingOffset 0
expect_field safeFrames 10
expect_field framerate 62
echo "screenshots in $shots"
