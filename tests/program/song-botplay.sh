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
# The song list: the dark help bar along the bottom under the background, and
# the dark score box in the top right corner above it.
is_song_list() { darker 0 700 120 16 0 660 0.03 && darker 1240 46 30 16 1240 90 0.03; }
# The background right of the rows, heading for the selected song's colour.
is_inferno() { is_song_list && leans 1000 200 250 200 r b 0.4 && leans 1000 200 250 200 g b 0.05; }  # 255, 90, 31
is_copyright() { is_song_list && leans 1000 200 250 200 b r 0.3; }                                 # 75, 123, 255
is_not_song_list() { ! is_song_list; }
press_until() {
  for _ in $(seq "$4"); do
    tap "$1"
    if wait_screen "$2" "$3" "$5"; then return 0; fi
  done
  return 1
}
logged() { grep -q -- "$1" "$work/out.log"; }
wait_log() {
  local deadline=$(($(date +%s) + $2))
  while [ "$(date +%s)" -le "$deadline" ]; do
    logged "$1" && return 0
    kill -0 "$gpid" 2>/dev/null || fail "the game ended while waiting for \"$1\""
    sleep 0.5
  done
  return 1
}

write_slot tamble '{"flashing": true, "achievementsMap": {"$map": [["prellow_night_play", true]]},
  "gameplaySettings": {"$map": [["botplay", true]]}}'
start_game

press_until Return title-picture is_title_picture 3 8 || fail "ENTER never skipped the intro to the title picture"
press_until Return main-menu is_main_menu 3 6 || fail "the main menu never opened from the title"
sleep 1
tap Down
sleep 1.5
press_until Return song-list is_song_list 3 10 || fail "the song list did not open"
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
stop_game
[ "$status" -eq 0 ] || fail "exit status $status"

! logged "RESET = True" || fail "the reset key fired"
if grep -E "rror|ould not|annot be|ailed" "$work/out.log" >"$work/faults"; then
  cat "$work/faults"
  fail "the log reports faults"
fi
echo "screenshots in $shots"
