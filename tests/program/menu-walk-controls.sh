#!/usr/bin/env bash
# The rebinding and note colour walk: the real binary on Xvfb, real key
# presses, screenshots kept for a person to look at.
#   Controls: the first key of UI Down becomes J; after leaving, J moves the
#   options menu down; after a restart the binding is in "controls_v2" and
#   still works, and "Reset to Default Keys" brings S back.
#   Note Colors: the left arrow's hue held up turns the purple arrow yellow;
#   after a restart "arrowHSV" holds the hue and the arrow still shows it.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/options-walk.sh"

# The left arrow's body on the note colour page: purple, or turned yellow.
arrow_purple() { is_options_bg && leans 280 95 40 30 b g 0.1; }
arrow_turned() { is_options_bg && leans 280 95 40 30 g b 0.1; }

# The calibration screen (index 2) opens and BACK returns to the options menu.
calibration_round_trip() {
  press_until Return "calibration-$1" is_calibration 3 10 || fail "the menu was not on the calibration entry ($1)"
  sleep 1
  press_until Escape "back-from-calibration-$1" is_options_bg 3 8 || fail "BACK did not leave the calibration"
  sleep 1
}

seen_save
start_game
open_options

# Controls (one down): UI Down is five rows below the first row.
press Down
press Return
sleep 1
press Down 5
press Return
press j
shot ui-down-rebound
press Escape
sleep 1
# J now moves the menu from Controls to the calibration entry.
press j
calibration_round_trip first-run

# Note Colors (two up): edit the left arrow's hue and hold RIGHT.
press Up 2
# One press only: a second ACCEPT on the page would start editing.
press Return
wait_screen note-colors arrow_purple 8 || fail "the note colour page did not show the purple arrow"
sleep 0.5
press Return
xdotool keydown Right
sleep 1.6
xdotool keyup Right
wait_screen hue-turned arrow_turned 5 || fail "holding RIGHT on the hue did not turn the arrow"
press Return
press Escape
sleep 1
stop_cleanly

slot controls_v2 | grep -q '"ui_down":\[74,40\]' || fail "controls_v2 does not hold J for UI Down: $(slot controls_v2)"
hue="$(slot tamble | grep -o '"arrowHSV":\[\[[-0-9]*' | grep -o '[-0-9]*$')"
[ -n "$hue" ] && [ "$hue" -gt 40 ] || fail "arrowHSV does not hold the raised hue: $(slot tamble)"

# After a restart: J still moves the menu; the arrow keeps its colour; the reset row brings S back.
start_game
open_options
press j 2
calibration_round_trip second-run
press Up 2
press Return
wait_screen note-colors-again arrow_turned 8 || fail "the arrow lost its colour after the restart"
press Escape
sleep 1
press Down
press Return
sleep 1
press Up
press Return
shot keys-reset
press Escape
sleep 1
stop_cleanly
slot controls_v2 | grep -q '"ui_down":\[83,40\]' || fail "the reset row did not bring S back: $(slot controls_v2)"
echo "screenshots in $shots"
