#!/usr/bin/env bash
# A song played with real keys: the real binary on Xvfb walks from the title
# through the main menu to the song list and starts Tutorial; once the song
# screen is up, xdotool taps the four note keys again and again, faster than
# the hit window is wide, so every head note of the player meets a press.
# The trace (--trace-input names every judged hit and every missed head)
# shows the first notes hit, none missed before them, and the game still
# running afterwards.
set -euo pipefail
binary="$1"; gamedir="$2"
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
is_red() { is_song_list && leans 1000 200 250 200 r g 0.35; }  # Tutorial's colour
press_until() {
  for _ in $(seq "$4"); do
    tap "$1"
    if wait_screen "$2" "$3" "$5"; then return 0; fi
  done
  return 1
}
hits() { grep -c "note hit: " "$work/out.log" || true; }

write_slot tamble '{"flashing": true}'
start_game
press_until Return title-picture is_title_picture 3 8 || fail "ENTER never skipped the intro to the title picture"
press_until Return main-menu is_main_menu 3 6 || fail "the main menu never opened from the title"
sleep 1
tap Down
sleep 1.5
press_until Return song-list is_red 3 10 || fail "the song list did not open on Tutorial"
sleep 1
tap Return
for _ in $(seq 100); do
  grep -qF "tutorial" "$work/out.log" && break
  sleep 0.1
done

# Tap all four lanes every ~60 ms for up to 40 s, until three notes are hit.
deadline=$(($(date +%s) + 40))
while [ "$(hits)" -lt 3 ] && [ "$(date +%s)" -le "$deadline" ]; do
  kill -0 "$gpid" 2>/dev/null || fail "the game ended during the song"
  xdotool keydown Left keydown Down keydown Up keydown Right keyup Left keyup Down keyup Up keyup Right
  sleep 0.06
done
shot playing || true

[ "$(hits)" -ge 3 ] || fail "real key presses hit $(hits) notes"
# No head note passed unhit before the third hit.
first_lines="$(grep -E "note (hit|missed): " "$work/out.log" | head -n 3)"
echo "$first_lines"
if echo "$first_lines" | grep -q "note missed"; then fail "a note was missed among the first ones"; fi
kill -0 "$gpid" 2>/dev/null || fail "the game ended after the hits"

stop_game
[ "$status" -eq 0 ] || fail "exit status $status"
echo "screenshots in $shots"
