#!/usr/bin/env bash
# The menu walk through the credits and the booklet: the real binary on Xvfb,
# real key presses and screenshots polled for the look of each screen (kept for
# a person to look at). It runs on a copy of the game folder (hard links) with
# the example mod of tests/fixtures/credits-example-mod installed and enabled.
#   The main menu's last item opens the credits on the mod's person: the
#   background tinted in that row's red, the framed description at the bottom.
#   DOWN moves past the gap and the title to the built-in people (grey, then
#   magenta). BACK returns to the main menu. Its third item opens the booklet
#   on page 1 ("1/17"); RIGHT sixteen times reaches "17/17", once more stays
#   there; BACK returns. (ENTER on the credits opens links: checked headless.)
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

copy_game_folder
copy="$gamedir"
rm -rf "$copy/mods/example"
cp -r "$(dirname "${BASH_SOURCE[0]}")/../fixtures/credits-example-mod" "$copy/mods/example"
mkdir -p "$copy/mods/example/images/credits"
cp "$copy/assets/images/credits/brindle.png" "$copy/mods/example/images/credits/rowan.png"
# The mod list is made anew (a linked file).
rm -f "$copy/modsList.txt"
printf 'example|1\n' >"$copy/modsList.txt"

# The credits: the framed description (a dark band) at the bottom, over the tinted background.
has_desc_box() { darker 40 620 60 50 40 540 0.05; }
is_mod_person() { has_desc_box && leans 40 420 200 100 r g 0.35 && leans 40 420 200 100 r b 0.35; }
is_grey_person() { has_desc_box && ! leans 40 420 200 100 r b 0.08 && ! leans 40 420 200 100 b r 0.08; }
is_magenta_person() { has_desc_box && leans 40 420 200 100 r g 0.2 && leans 40 420 200 100 b g 0.1; }
# The booklet: the page in the middle; the counter under it, one digit
# ("1/17") or two ("17/17") before the slash.
is_booklet() { bright 300 200 680 300 0.2 1 && bright 0 300 150 200 0 0.05; }
# Width of the counter's white text below the page ("1/17" is narrower than "17/17").
counter_width() {
  local box
  box="$(convert "$last_shot" -crop 200x32+540+682 +repage -colorspace Gray -threshold 60% -format '%@' info: 2>/dev/null)" ||
    return 1
  echo "${box%%x*}"
}
is_first_page() { is_booklet && awk -v w="$(counter_width)" 'BEGIN { exit !(w > 40 && w < 70) }'; }
is_last_page() { is_booklet && awk -v w="$(counter_width)" 'BEGIN { exit !(w >= 70 && w < 110) }'; }

seen_save
start_game
to_main_menu
sleep 1
press Up
sleep 1.5
press_until Return credits is_mod_person 3 8 || fail "the credits did not open on the mod's person with its red tint"
step Down gap-and-title is_grey_person 4 || fail "DOWN did not move past the gap and title to the first built-in person"
step Down next-person is_magenta_person 4 || fail "DOWN did not tint the background for the next person"
press_until Escape back-from-credits is_main_menu 4 6 || fail "BACK did not return from the credits"

sleep 1
press Up
sleep 0.5
press Up
sleep 1.5
press_until Return booklet is_first_page 3 8 || fail "the booklet did not open on page 1 of 17"
for _ in $(seq 16); do tap Right; sleep 0.15; done
wait_screen last-page is_last_page 4 || fail "RIGHT sixteen times did not reach page 17 of 17"
tap Right
sleep 0.5
wait_screen still-last-page is_last_page 3 || fail "RIGHT on the last page left it"
press_until Escape back-from-booklet is_main_menu 4 6 || fail "BACK did not return from the booklet"

stop_cleanly
echo "screenshots in $shots"
