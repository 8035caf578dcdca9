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

is_red() { is_song_list && leans 1000 200 250 200 r g 0.35; }

# The play screen: the characters on a lit stage below the receptors.
is_playing() { bright 300 250 700 300 0.18 1; }
# Paused: the screen under the 0.6 black, "RESUME" lit at the list's row, the
# three lines at the top right. The dimming is read on the player's four
# receptors, which stand still on the HUD while the game camera pans and zooms
# over the stage: a patch of each arrow's body, the median of the four (a note
# passing over one receptor does not count), keeps at most 40 % of the
# brightness it had on the frame before the pause (kept in $lit by note_lit).
receptor_patches=("815 102" "897 85" "1009 125" "1100 102")
receptors() {
  local patch means=()
  for patch in "${receptor_patches[@]}"; do
    # shellcheck disable=SC2086
    means+=("$(region $patch 6 6)") || return 1
  done
  printf '%s\n' "${means[@]}" | sort -g | awk '{ v[NR] = $1 } END { print (v[2] + v[3]) / 2 }'
}
lit=""
note_lit() {
  shot "$1" && lit="$(receptors)" || return 1
  # the receptors are fully shown once the countdown is over
  awk -v lit="$lit" 'BEGIN { exit !(lit >= 0.4) }'
}
dimmed() {
  local now
  now="$(receptors)" || return 1
  awk -v now="$now" -v lit="$lit" 'BEGIN { exit !(now <= 0.6 * lit + 0.02) }'
}
is_paused() { dimmed && bright 100 360 330 40 0.3 1 && bright 1040 25 220 90 0.08 1; }
is_not_paused() { is_playing && ! bright 100 360 330 40 0.3 1; }

# Each build of the song screen traces its tempo map once.
songs_built() { grep -c "new BPM map" "$work/out.log" || true; }

seen_save
start_game
to_main_menu
to_song_list is_red Tutorial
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
