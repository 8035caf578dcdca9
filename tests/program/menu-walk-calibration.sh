#!/usr/bin/env bash
# The calibration walk: the real binary on Xvfb, real keys and a real mouse
# drag, screenshots kept for a person to look at.
#   Options → "Adjust Delay and Combo": the stage with both characters, the
#   rating and the number; RIGHT ×3 and UP ×2 move the rating, a drag moves
#   the number; ENTER shows the delay bar, RIGHT steps it and a held RIGHT runs
#   it; ESCAPE returns to the options menu, which saves; the save after a
#   restart holds the offsets.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/options-walk.sh"

# The delay bar's filled (white) part reaches x: bar_filled_to X.
bar_x=0
bar_filled_to() { is_calibration && bright "$bar_x" 614 4 4 0.8 1; }

field() { "$slot_reader" "$work/saves" wickerbell42 tamble | grep -o "\"$1\":[-0-9.,\[]*\]\?" || true; }

seen_save
start_game
open_options
press Down 2
press_until Return calibration is_calibration 3 10 || fail "the calibration screen did not open"
sleep 1
shot stage

# The rating: three right, two up.
press Right 3
press Up 2
shot rating-moved
# The number: dragged 30 right and 30 up from inside it.
xdotool mousemove --window "$window" 400 442
sleep 0.3
xdotool mousedown 1
sleep 0.3
for step in 1 2 3; do
  xdotool mousemove --window "$window" $((400 + 10 * step)) $((442 - 10 * step))
  sleep 0.2
done
xdotool mouseup 1
sleep 0.4
shot number-dragged

# Delay mode: one step, then a run.
press Return
sleep 0.5
press Right
xdotool keydown Right
sleep 1.6
xdotool keyup Right
sleep 0.3
# The bar spans 481 px from x 400 (the readout covers it from x 455): 30 ms or
# more fill past x 425, which stays black at 0.
bar_x=425
wait_screen delay-ran bar_filled_to 5 || fail "the delay bar did not fill as RIGHT ran"
press_until Escape back-to-options is_options_bg 3 8 || fail "ESCAPE did not return to the options menu"
sleep 1
stop_cleanly

[ "$(field comboOffset)" = '"comboOffset":[3,2,30,30]' ] || fail "the save holds $(field comboOffset)"
offset="$("$slot_reader" "$work/saves" wickerbell42 tamble | grep -o '"noteOffset":[0-9]*' | grep -o '[0-9]*$' || true)"
[ -n "$offset" ] && [ "$offset" -ge 50 ] || fail "the save holds noteOffset $offset"
echo "screenshots in $shots"
