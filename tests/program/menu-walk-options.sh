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

is_title_picture() {
  bright 20 300 200 200 0 0.05 && bright 450 60 380 60 0.2 1 && bright 250 590 780 70 0.08 1
}
is_main_menu() { bright 260 600 120 80 0.5 1 && leans 260 600 120 80 r b 0.3; }
# The options menu and its pages share the pink-violet background; a page
# has its description box, a dark band, across the bottom.
is_options_bg() { leans 0 300 40 200 b g 0.25 && leans 0 300 40 200 r g 0.25; }
is_options_menu() { is_options_bg && ! bright 45 640 60 30 0 0.4; }
is_page() { is_options_bg && bright 45 640 60 30 0 0.4; }
# The frame-rate counter's corner over the black title picture.
counter_shows() { bright 8 4 60 12 0.03 1; }
counter_hidden() { bright 8 4 60 12 0 0.01; }

press_until() {
  for _ in $(seq "$4"); do
    tap "$1"
    if wait_screen "$2" "$3" "$5"; then return 0; fi
  done
  return 1
}
# One press held for a few frames, then time for the game to take it as a
# press of its own (the sanitizer binary on a busy machine runs slowly).
press() {
  local n="${2:-1}"
  for _ in $(seq "$n"); do
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
    sleep 0.35
  done
}
field() { "$slot_reader" "$work/saves" wickerbell42 tamble | grep -o "\"$1\":[-a-zA-Z0-9. \"]*" || true; }
expect_field() { [ "$(field "$1")" = "\"$1\":$2" ] || fail "the save holds $(field "$1"), not $2 for $1"; }

to_options() {
  press_until Return title-picture is_title_picture 3 8 || fail "ENTER never skipped the intro"
  # The skip's white flash fades over a few seconds: look at the corner until it has.
  [ "${1:-}" = "" ] || wait_screen "counter-corner" "$1" 10 || fail "the frame-rate counter's corner is wrong ($1)"
  press_until Return main-menu is_main_menu 3 6 || fail "the main menu never opened"
  sleep 1
  press Down 3
  press_until Return options-menu is_options_menu 3 8 || fail "the options item did not open the options menu"
}
# Opens the category $1 rows down from the current one.
open_page() {
  press Down "$1"
  press_until Return "page-$2" is_page 3 6 || fail "the $2 page did not open"
  sleep 0.5  # its first frames ignore the row keys
}
leave_page() { press_until Escape "left-$1" is_options_menu 3 6 || fail "BACK did not leave the $1 page"; }

write_slot tamble '{"flashing": true, "achievementsMap": {"$map": [["prellow_night_play", true]]}}'
start_game
to_options counter_shows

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

stop_game
[ "$status" -eq 0 ] || fail "exit status $status"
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
to_options counter_hidden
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
stop_game
[ "$status" -eq 0 ] || fail "exit status $status"
expect_field downScroll false
expect_field ratingOffset 0
expect_field safeFrames 10
expect_field framerate 62
echo "screenshots in $shots"
