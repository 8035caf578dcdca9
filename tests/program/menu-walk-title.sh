#!/usr/bin/env bash
# The menu walk from the first start: the real binary on Xvfb, real key
# presses, screenshots polled for the look of each screen (kept for a person
# to look at), and the save slot read back with the engine's own reader.
#   1. Empty save: the flashing-lights warning (black, white text); ENTER
#      makes it go and the title returns; the save holds "flashing" false.
#   2. A restart goes straight to the title: ENTER skips the intro to the
#      picture, ENTER again opens the main menu, BACK shows the picture again.
#   3. Empty save again: ESCAPE fades the warning out, the title returns and
#      the save still has no "flashing".
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

# The screens by a few regions of fixed look (the FPS counter's corner is left out).
# Warning: both ends of its widest line are lit (no intro line is that wide),
# the bottom band is black.
is_warning() { bright 150 345 200 30 0.02 1 && bright 930 345 200 30 0.02 1 && bright 0 600 1280 110 0 0.01; }
# The warning gone: the middle of the screen is black.
is_blank_middle() { bright 0 330 1280 80 0 0.005; }
# Main menu: its bright yellow background behind everything (not a white
# flash), a closer look than xgame.sh's.
is_main_menu() { bright 20 300 200 200 0.45 1 && leans 20 300 200 200 r b 0.2 && leans 1000 500 200 150 r b 0.2; }

# The intro: a sprite-font line in the upper middle, and not the warning.
is_intro() { bright 0 205 1280 80 0.01 1 && ! is_warning; }

# Starts the game, answers the warning with KEY and waits for the intro: answer_warning KEY NAME.
answer_warning() {
  start_game
  wait_screen "$2-warning" is_warning 30 || fail "the flashing-lights warning never showed ($2)"
  tap "$1"
  wait_screen "$2-gone" is_blank_middle 10 || fail "the warning text never went away after $1"
  wait_screen "$2-intro" is_intro 15 || fail "the title intro never came after $1"
  stop_cleanly "after $1 on the warning"
}

field() { "$slot_reader" "$work/saves" wickerbell42 tamble | grep -o "\"$1\":[a-z0-9.\"]*" || true; }

# 1. First start: the warning, answered with ENTER.
answer_warning Return enter
[ "$(field flashing)" = '"flashing":false' ] || fail "the save does not hold flashing false: $(field flashing)"

# 2. A restart on that save: no warning; skip, confirm, back.
start_game
for _ in $(seq 8); do
  shot restart
  is_warning && fail "the warning showed again after it was answered"
  sleep 0.25
done
press_until Return title-picture is_title_picture 8 8 || fail "ENTER never skipped the intro to the title picture"
tap Return
wait_screen main-menu is_main_menu 10 || fail "the main menu never opened after the confirm"
press_until Escape leaving-menu is_not_main_menu 6 3 || fail "BACK never left the main menu"
wait_screen title-again is_title_picture 20 || fail "BACK did not show the title picture"
stop_cleanly "after the menu"
grep -qF "[engine] action back" "$work/out.log" || fail "BACK never reached the main menu's controls"

# 3. A fresh save: ESCAPE leaves the warning without saving.
rm -rf "$work/saves"
mkdir -p "$work/saves"
answer_warning Escape escape
[ -z "$(field flashing)" ] || fail "ESCAPE saved the flashing setting: $(field flashing)"
echo "screenshots in $shots"
