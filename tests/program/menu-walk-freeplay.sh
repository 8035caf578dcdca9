#!/usr/bin/env bash
# The menu walk through the song list: the real binary on Xvfb with a save
# that holds a score for one song and difficulty, real key presses, and
# screenshots polled for the look of each screen (kept for a person to look at).
#   The main menu's second item opens the song list on Tutorial (a red tint);
#   DOWN heads for Daybreak's purple and Monster's orange, UP back to
#   Daybreak; RIGHT picks Hard, whose stored score widens the score box; R
#   opens the reset overlay, LEFT and ENTER answer Yes, and the box narrows to
#   the zero score again; SPACE previews the song; ENTER starts it (the trace
#   names the chart and its week, the gameplay screen opens). The save holds a
#   score and rating of 0 for that song and difficulty afterwards.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

# The background right of the rows, heading for the selected song's colour.
is_red() { is_song_list && leans 1000 200 250 200 r g 0.35; }        # Tutorial 165, 0, 77
is_purple() { is_song_list && leans 1000 200 250 200 b g 0.2; }      # Daybreak 175, 102, 206
is_orange() { is_song_list && leans 1000 200 250 200 r b 0.45; }     # Monster 213, 126, 0
# The selected row (at 0.48 of the height) is drawn in full, its white glyphs
# at full brightness; the row below is dimmed.
peak() { convert "$last_shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:maxima]' info: 2>/dev/null; }
selected_row_lit() {
  local lit dim
  lit="$(peak 90 350 380 50)" && dim="$(peak 90 506 380 50)" || return 1
  awk -v a="$lit" -v b="$dim" 'BEGIN { exit !(a >= 0.95 && b <= 0.8) }'
}
# A stored score widens the score text, and the box with it, to the left.
is_wide_score() { is_song_list && darker 770 40 30 20 770 90 0.03; }
is_narrow_score() { is_song_list && ! darker 770 40 30 20 770 90 0.03; }
# The reset overlay darkens the screen under its white question.
is_reset_overlay() { bright 1000 300 250 100 0 0.25 && ! darker 300 190 680 50 1000 300 0.1; }

field() { "$slot_reader" "$work/saves" wickerbell42 tamble | grep -o "\"$1\":[0-9.e+-]*" || true; }

seen_save '"songScores": {"$map": [["daybreak-hard", 987654]]}, "songRating": {"$map": [["daybreak-hard", 0.75]]}'
start_game
to_main_menu
to_song_list is_red "Tutorial's red"
wait_screen row-lit selected_row_lit 4 || fail "the selected row is not drawn in full above the dimmed ones"
is_narrow_score || fail "a song never played shows a wide score box"

step Down daybreak is_purple 4 || fail "DOWN did not tint the list towards Daybreak's purple"
wait_screen daybreak-lit selected_row_lit 4 || fail "the selected row is not drawn in full after DOWN"
step Down monster is_orange 4 || fail "DOWN did not tint the list towards Monster's orange"
step Up daybreak-again is_purple 4 || fail "UP did not return to Daybreak"
step Right hard is_wide_score 4 || fail "RIGHT did not show Daybreak's stored score on Hard"

press_until r reset-overlay is_reset_overlay 3 4 || fail "R did not open the reset overlay"
tap Left
sleep 0.5
press_until Return reset-done is_narrow_score 3 4 || fail "Yes did not reset the score shown"
"$slot_reader" "$work/saves" wickerbell42 tamble >"$work/after-reset.json"
grep -q '"daybreak-hard":0[,}.]' "$work/after-reset.json" || fail "the save still holds the score: $(cat "$work/after-reset.json")"
if grep -q '"daybreak-hard":987654\|"daybreak-hard":0.75' "$work/after-reset.json"; then
  fail "the reset left a stored value: $(cat "$work/after-reset.json")"
fi

tap space
sleep 1
wait_screen previewing is_purple 4 || fail "the list changed on SPACE"
grep -q "No preview of" "$work/out.log" && fail "the preview did not load its chart"

press_until Return started is_not_song_list 3 8 || fail "ENTER did not leave the song list"
sleep 1
kill -0 "$gpid" 2>/dev/null || fail "the game ended after starting the song"
grep -qF "daybreak-hard" "$work/out.log" || fail "the trace does not name the chart"
grep -qF "CURRENT WEEK: week1" "$work/out.log" || fail "the trace does not name the week"

stop_cleanly
echo "screenshots in $shots"
