#!/usr/bin/env bash
# The pause walk: the real binary on Xvfb, real key presses, screenshots
# polled for the look of each screen (kept for a person to look at).
#   The song list starts Tutorial; once the song runs, ESCAPE pauses it: the
#   song dims under the overlay, "RESUME" stands lit on the left and the
#   song, difficulty and death lines at the top right. ENTER resumes (the
#   song is bright again and the clock moves on). ESCAPE pauses again, DOWN
#   and ENTER choose "Restart Song": after the wipe the song
#   comes back (the trace shows the song screen built a second time).
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

# The play screen: the characters on a lit stage below the receptors.
is_playing() { bright 300 250 700 300 0.18 1; }
is_not_paused() { is_playing && ! bright 100 360 330 40 0.3 1; }

# Each build of the song screen traces its tempo map once.
songs_built() { grep -c "new BPM map" "$work/out.log" || true; }

seen_save
start_game
to_main_menu
to_song_list is_tutorial_red Tutorial
sleep 0.5
tap Return
wait_screen playing is_playing 15 || fail "the song never started"
sleep 4  # past the countdown: the song runs

note_lit before-pause || fail "no screenshot before the pause"
press_until Escape paused is_paused 3 4 || fail "ESCAPE did not show the pause overlay over the dimmed song"
sleep 2
shot paused-still
is_paused || fail "the overlay did not stay open"

press_until Return resumed is_not_paused 3 4 || fail "ENTER on Resume did not close the overlay"
sleep 1
kill -0 "$gpid" 2>/dev/null || fail "the game ended after resuming"

before="$(songs_built)"
note_lit before-second-pause || fail "no screenshot before the second pause"
press_until Escape paused-again is_paused 3 4 || fail "the second pause showed no overlay"
tap Down
sleep 0.5
tap Return
wait_screen restarted is_playing 15 || fail "the song did not come back after the restart"
sleep 3
[ "$(songs_built)" -gt "$before" ] || fail "the song screen was not built again"

stop_cleanly
echo "screenshots in $shots"
