#!/usr/bin/env bash
# The modifiers walk: the real binary on Xvfb, real key presses, screenshots
# kept for a person to look at.
#   Song list → CONTROL: Scroll Type constant, Scroll Speed held past 3, Botplay
#   ticked with ENTER (the tick shows), ESCAPE. Story menu → CONTROL: the
#   overlay shows the same values. After a restart the save's
#   "gameplaySettings" hold them and the reopened overlay shows them.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/options-walk.sh"

# The overlay: the screen below under the dark cover, and the selected row's
# label lit on the line at 0.48 of the height.
# cover_max: the brightest the covered screen gets there (the song list's
# background, the story menu's yellow band).
cover_max=0.09
is_overlay() { bright 950 120 250 150 0 "$cover_max" && bright 225 365 20 20 0.3 1; }
is_not_overlay() { ! is_overlay; }
# The selected check box (the bottom row selected) shows its green tick.
is_ticked() { is_overlay && leans 190 340 90 75 g b 0.05; }

# From the main menu: ITEM rows down, then CONTROL over that screen.
open_modifiers_from() {
  press_until Return "$2" is_not_main_menu 3 8 || fail "the $2 did not open"
  sleep 2
  xdotool keydown Control_L; sleep 0.2; xdotool keyup Control_L
  wait_screen "modifiers-over-$2" is_overlay 6 || fail "CONTROL did not open the modifiers over the $2"
  sleep 0.5  # the overlay's first frames ignore the side keys and ENTER
}
field() { slot tamble | grep -o "\"$1\":[-a-z0-9.\"]*" || true; }

seen_save
start_game
to_main_menu
sleep 1
press Down
open_modifiers_from 1 song-list
press Right          # Scroll Type: constant
press Down
xdotool keydown Right; sleep 2.2; xdotool keyup Right
sleep 0.3
shot speed-past-3
press Up 2           # from Scroll Speed up past the top: Botplay
press Return
wait_screen botplay-ticked is_ticked 5 || fail "ENTER did not tick Botplay"
press_until Escape left-song-list is_not_overlay 3 6 || fail "ESCAPE did not close the overlay"
sleep 1
press_until Escape back-to-main is_main_menu 4 8 || fail "BACK did not leave the song list"
sleep 1
press Up
cover_max=0.4
open_modifiers_from 0 story-menu
press Up
wait_screen story-botplay is_ticked 5 || fail "the story menu's overlay does not show Botplay ticked"
press_until Escape left-story-menu is_not_overlay 3 6 || fail "ESCAPE did not close the overlay"
stop_cleanly

saved="$(slot tamble)"
echo "$saved" | grep -q '"scrolltype":"constant"' || fail "the save holds no constant scroll type: $saved"
echo "$saved" | grep -q '"botplay":true' || fail "the save holds no ticked Botplay: $saved"
speed="$(echo "$saved" | grep -o '"scrollspeed":[0-9.]*' | grep -o '[0-9.]*$')"
awk -v s="$speed" 'BEGIN { exit !(s > 3) }' || fail "the scroll speed $speed is not past 3"

# After a restart the reopened overlay shows the values.
cover_max=0.09
start_game
to_main_menu
sleep 1
press Down
open_modifiers_from 1 song-list-again
shot values-after-restart
press Up
wait_screen botplay-after-restart is_ticked 5 || fail "Botplay is not ticked after the restart"
press_until Escape left-again is_not_overlay 3 6 || fail "ESCAPE did not close the overlay"
stop_cleanly
echo "screenshots in $shots"
