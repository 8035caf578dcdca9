#!/usr/bin/env bash
# The menu walk through story mode: the real binary on Xvfb, real key presses
# and screenshots polled for the look of each screen (kept for a person to
# look at). It runs on a copy of the game folder (hard links) with one more
# week from a fixture mod, "Plain Band", which has no background picture.
#   The main menu's first item opens story mode on the tutorial week: the
#   black bar at the top, the week's background on the band, the characters,
#   the difficulty picture between its arrows. UP wraps to the fixture week,
#   whose yellow band shows; UP again reaches "locked-demo": its padlock shows,
#   the arrows hide and ENTER only refuses. DOWN twice returns to the tutorial,
#   RIGHT shows HARD, LEFT NORMAL, ENTER starts the week (the title flashes,
#   a second later the trace names the asset folder and the gameplay screen
#   opens). With "week2" completed in the save, "hidden-demo" is listed.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

copy_game_folder
rm -rf "$gamedir/mods/story-band"
cp -r "$(dirname "${BASH_SOURCE[0]}")/../fixtures/story-band-mod" "$gamedir/mods/story-band"

# Story mode: the black bar from y 0 to 56 over a lit band.
is_story() { bright 450 4 380 48 0 0.03 && bright 450 64 380 40 0.25 1; }
# The difficulty picture between the arrows (x 820 to 1276, y 480 to 560):
# both arrows lit, and the picture yellow (NORMAL) or red (HARD).
arrows_shown() { bright 830 490 40 50 0.25 1 && bright 1210 490 40 50 0.25 1; }
arrows_hidden() { bright 1210 490 40 50 0 0.05; }
is_normal() { is_story && arrows_shown && leans 900 490 280 50 g b 0.15; }
is_hard() { is_story && arrows_shown && leans 900 490 280 50 r g 0.15; }
# The tutorial week: its stage background on the band, bf and gf on it.
is_tutorial() { is_normal && leans 20 80 100 60 r b 0.3 && bright 600 200 60 60 0 1; }
# A week without a background picture: the flat yellow band down to its bottom edge.
is_plain_band() { is_story && bright 0 380 150 60 0.7 1 && leans 0 380 150 60 r b 0.5; }
# The padlock (yellow) beside the selected title, at x 820 where the left
# arrow stands for an unlocked week; the right arrow is gone.
has_padlock() { bright 835 525 50 45 0.3 1 && leans 835 525 50 45 r b 0.3; }
is_locked_week() { is_story && has_padlock && arrows_hidden; }
is_unlocked_last_week() { is_story && ! has_padlock && arrows_shown; }
is_not_story() { ! is_story; }
open_story() {
  to_main_menu
  sleep 1
  press_until Return story is_story 3 8 || fail "the main menu's first item did not open story mode"
  wait_screen tutorial is_tutorial 6 || fail "story mode did not show the tutorial week with its difficulty"
}

seen_save
start_game
open_story
step Up plain-band is_plain_band 4 || fail "UP did not wrap to the fixture week's yellow band"
step Up locked-demo is_locked_week 4 || fail "locked-demo shows no padlock or still shows the arrows"
tap Return
sleep 1.5
wait_screen refused is_locked_week 3 || fail "ENTER on a locked week left the story menu"
grep -q "Setting asset folder to" "$work/out.log" && fail "a locked week started"
step Down back-to-plain is_plain_band 4 || fail "DOWN did not return to the fixture week"
step Down back-to-tutorial is_tutorial 4 || fail "DOWN did not wrap to the tutorial week"
step Right hard is_hard 4 || fail "RIGHT did not show HARD between the arrows"
step Left normal is_normal 4 || fail "LEFT did not show NORMAL between the arrows"
tap Return
wait_log "Setting asset folder to " 10 || fail "starting the week never reached the gameplay screen"
wait_screen started is_not_story 8 || fail "the gameplay screen did not replace the story menu"
kill -0 "$gpid" 2>/dev/null || fail "the game ended after starting the week"
stop_cleanly

# With week2 completed, hidden-demo is listed (unlocked) after the locked demo.
seen_save '"weekCompleted": {"$map": [["week2", true]]}'
start_game
open_story
step Up plain-again is_plain_band 4 || fail "UP did not wrap to the fixture week"
step Up hidden-demo is_unlocked_last_week 4 || fail "hidden-demo is not listed after week2 was completed"
step Up locked-again is_locked_week 4 || fail "locked-demo does not stand before hidden-demo"
stop_cleanly
echo "screenshots in $shots"
