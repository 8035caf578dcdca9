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

hits() { grep -c "note hit: " "$work/out.log" || true; }

seen_save
start_game
to_main_menu
to_song_list is_tutorial_red Tutorial
sleep 1
tap Return
wait_log tutorial 10 || true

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

stop_cleanly
echo "screenshots in $shots"
