#!/usr/bin/env bash
# The menu walk through the main menu: the real binary on Xvfb with a save
# that has answered the flashing-lights warning, real key presses, and
# screenshots polled for the look of each screen (kept for a person to look at).
#   From the title picture ENTER opens the main menu; DOWN walks through the
#   five items and UP back (the hand beside each selected item as the view
#   glides); each item confirmed in turn opens its screen and BACK returns to
#   the same item; the editor key 7 opens the editor menu on its first row,
#   whose BACK returns to the main menu; BACK on the menu shows the title picture.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

# The hand's palm (skin colour) left of item $row: with the view settled on an
# item, item i's top is at y = 0.465 × (-192 + 200 i) + 180 and the hand's palm
# 56 to 98 pixels below it, at x 458 to 483.
row=0
is_skin() {
  local means
  means="$(convert "$last_shot" -crop "$3x$4+$1+$2" +repage -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:)" ||
    return 1
  echo "$means" | awk '{ exit !($1 > 0.9 && $2 > 0.78 && $3 > 0.64) }'
}
is_hand_at_row() {
  local top=$(( (465 * (-192 + 200 * row)) / 1000 + 180 ))
  is_main_menu && is_skin 462 $((top + 64)) 16 26
}
# A screen the menu opens (not built yet): the tinted purple background.
is_stand_in() { leans 20 300 200 200 b r 0.1 && bright 20 300 200 200 0.1 0.6; }
# Story mode: the black bar from y 0 to 56 over a lit band.
is_story() { bright 450 4 380 48 0 0.03 && bright 450 64 380 40 0.25 1; }
# The booklet: the page in the middle over black sides.
is_booklet() { bright 300 200 680 300 0.2 1 && bright 0 300 150 200 0 0.05; }
# The credits: the description's dark box at the bottom, darker than the background above it.
is_credits() { darker 40 620 60 50 40 540 0.05; }
# The options menu: its pink-violet background (red and blue well above green).
is_options_menu() { leans 20 300 200 200 b g 0.25 && leans 20 300 200 200 r g 0.25; }
# The screen each item opens.
opens_item() {
  case "$row" in
    0) is_story ;;
    1) is_song_list ;;
    2) is_booklet ;;
    3) is_options_menu ;;
    4) is_credits ;;
    *) is_stand_in ;;
  esac
}

# The clock achievement already unlocked: its pop-up never covers the hand.
seen_save
start_game
to_main_menu
wait_screen item-0 is_hand_at_row 10 || fail "the hand is not beside the first item"

# Down through the five items and back up (wrapping once each way).
for n in 1 2 3 4; do
  row=$n
  step Down "down-$row" is_hand_at_row 4 || fail "DOWN did not bring the hand to item $row"
done
row=0
step Down down-wrap is_hand_at_row 4 || fail "DOWN on the last item did not wrap to the first"
row=4
step Up up-wrap is_hand_at_row 4 || fail "UP on the first item did not wrap to the last"
for n in 3 2 1 0; do
  row=$n
  step Up "up-$row" is_hand_at_row 4 || fail "UP did not bring the hand to item $row"
done

# Each item in turn: it blinks, its screen opens, BACK returns to the same item.
for item in 0 1 2 3 4; do
  row=$item
  if [ "$item" -gt 0 ]; then
    step Down "select-$item" is_hand_at_row 4 || fail "could not select item $item"
  fi
  press_until Return "open-$item" opens_item 3 8 || fail "confirming item $item opened no screen"
  press_until Escape "back-$item" is_main_menu 4 6 || fail "BACK from the screen of item $item did not return"
  wait_screen "back-at-$item" is_hand_at_row 10 || fail "the menu did not reopen on item $item"
done

# The editor key, then BACK to the title.
press_until 7 editor-menu is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu"
press_until Escape back-from-editor is_main_menu 4 6 || fail "BACK from the editor menu did not return"
press_until Escape leaving-menu is_not_main_menu 4 3 || fail "BACK never left the main menu"
wait_screen title-again is_title_picture 20 || fail "BACK did not show the title picture"

stop_cleanly
for line in "action ui_down-press" "action ui_up-press" "action accept" "action back"; do
  grep -qF "[engine] $line" "$work/out.log" || fail "missing: $line"
done
echo "screenshots in $shots"
