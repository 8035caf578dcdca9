#!/usr/bin/env bash
# Death and the game-over overlay in the real game: the binary on Xvfb, real
# key presses. Tutorial from the song list; R (the reset key) takes the
# health once the countdown has run: the stage goes and the dead player
# stands alone; ENTER retries (the confirm, then the fade to black, then the
# song again); R once more, then ESCAPE leaves for the song list with the
# menu music. Screenshots are kept for a person to look at.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

is_title_picture() {
  bright 20 300 200 200 0 0.05 && bright 450 60 380 60 0.2 1 && bright 250 590 780 70 0.08 1 &&
    leans 250 590 780 70 b r 0.03
}
is_main_menu() { bright 260 600 120 80 0.5 1 && leans 260 600 120 80 r b 0.3; }
darker() {
  local a b
  a="$(region "$1" "$2" "$3" "$4")" && b="$(region "$5" "$6" "$3" "$4")" || return 1
  awk -v a="$a" -v b="$b" -v m="$7" 'BEGIN { exit !(b - a >= m) }'
}
is_song_list() { darker 0 700 120 16 0 660 0.03 && darker 1240 46 30 16 1240 90 0.03; }
is_not_song_list() { ! is_song_list; }
# The play screen: the opponent's grey receptors along the top left.
is_play_screen() { bright 100 60 430 90 0.2 1; }
# The game-over overlay: no stage, no HUD (the receptors' row is black) and
# only the dead player is drawn.
is_game_over() { bright 100 60 430 90 0 0.02 && bright 0 0 1280 720 0.01 1; }
is_black() { bright 0 0 1280 720 0 0.02; }
press_until() {
  for _ in $(seq "$4"); do
    tap "$1"
    if wait_screen "$2" "$3" "$5"; then return 0; fi
  done
  return 1
}
logged() { grep -q -- "$1" "$work/out.log"; }

write_slot tamble '{"flashing": true, "achievementsMap": {"$map": [["prellow_night_play", true]]}}'
start_game

press_until Return title-picture is_title_picture 3 8 || fail "ENTER never skipped the intro to the title picture"
press_until Return main-menu is_main_menu 3 6 || fail "the main menu never opened from the title"
sleep 1
tap Down
sleep 1.5
press_until Return song-list is_song_list 3 10 || fail "the song list did not open"
sleep 1
tap Return
wait_screen play-screen is_play_screen 15 || fail "the play screen did not open"
sleep 4  # the countdown
shot playing
press_until r game-over is_game_over 3 5 || fail "the reset key did not end in the game-over overlay"
logged "RESET = True" || fail "the reset key was not traced"
sleep 2
shot dead-loop
tap Return
sleep 0.3
shot retry-confirm
wait_screen faded is_black 6 || fail "the retry did not fade to black"
wait_screen retried is_play_screen 10 || fail "the retry did not rebuild the song"
sleep 4
press_until r game-over-again is_game_over 3 5 || fail "the second reset did not end in the game-over overlay"
sleep 1
press_until Escape song-list-again is_song_list 4 4 || fail "ESCAPE did not leave for the song list"
stop_game
[ "$status" -eq 0 ] || fail "exit status $status"
if grep -E "rror|ould not|annot be|ailed" "$work/out.log" >"$work/faults"; then
  cat "$work/faults"
  fail "the log reports faults"
fi
echo "screenshots in $shots"
