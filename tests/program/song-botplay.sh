#!/usr/bin/env bash
# A whole song under bot play in the real game: the binary on Xvfb with the GL
# renderer and SDL's (dummy) audio device, a save with the "botplay" modifier
# ticked, real key presses through the menus. The song list's UP twice from
# Tutorial wraps to Inferno, the shortest song; ENTER plays it. The countdown,
# the scrolling notes hit by the bot and the end are looked at in screenshots
# (kept for a person to look at); the song goes back to the song list by
# itself and the log shows its end and no fault.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

# The background right of the rows, heading for the selected song's colour.
is_inferno() { is_song_list && leans 1000 200 250 200 r b 0.4 && leans 1000 200 250 200 g b 0.05; }  # 255, 90, 31
is_copyright() { is_song_list && leans 1000 200 250 200 b r 0.3; }                                 # 75, 123, 255

seen_save '"gameplaySettings": {"$map": [["botplay", true]]}'
start_game
to_main_menu
to_song_list is_song_list
tap Up
sleep 1
tap Up
# A slow frame while a key is down can count as holding it: step back to
# Inferno from a neighbour.
found=0
for _ in 1 2 3 4; do
  if wait_screen inferno is_inferno 3; then found=1; break; fi
  if is_copyright; then tap Down; else tap Up; fi
done
[ "$found" = 1 ] || fail "UP twice did not reach Inferno"
sleep 1
tap Return
wait_log "CURRENT WEEK: extras" 10 || fail "ENTER did not start a song"
grep -B1 "CURRENT WEEK: extras" "$work/out.log" | head -n1 | grep -qx "inferno" || fail "the song started is not Inferno"
wait_screen play-screen is_not_song_list 10 || fail "the play screen did not open"
sleep 2
shot countdown
sleep 6
shot notes-scrolling
sleep 6
shot bot-playing
# 24 seconds of song, a slower frame rate under the sanitizers: a generous wait.
wait_log "WENT BACK TO FREEPLAY??" 150 || fail "the song did not end by itself"
wait_screen song-list-again is_song_list 15 || fail "the song list did not come back after the song"
stop_cleanly

! logged "RESET = True" || fail "the reset key fired"
no_faults_logged
echo "screenshots in $shots"
