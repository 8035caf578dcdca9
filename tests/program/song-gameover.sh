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

# The play screen: the opponent's grey receptors along the top left.
is_play_screen() { bright 100 60 430 90 0.2 1; }
# The game-over overlay: no stage, no HUD (the receptors' row is black) and
# only the dead player is drawn.
is_game_over() { bright 100 60 430 90 0 0.02 && bright 0 0 1280 720 0.01 1; }
is_black() { bright 0 0 1280 720 0 0.02; }

seen_save
start_game
to_main_menu
to_song_list is_song_list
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
stop_cleanly
no_faults_logged
echo "screenshots in $shots"
