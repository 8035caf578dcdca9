#!/usr/bin/env bash
# The walk through the dialogue portrait editor: the real binary on Xvfb over
# a copy of the game folder, real clicks and keys, the save and open dialogs
# answered by the stand-in dialog program installed as "zenity" on PATH.
#   The editor menu's "Dialogue Portrait Editor" shows the grey preview with
#   the default portrait (bf) on the right, the bubble unmirrored, the sample
#   text typing, the help text top right and the two tab boxes. "Left" moves
#   the portrait to the left and turns the bubble round; two clicks on the x
#   stepper's "+" move it 20 px right. On the "Animations" tab a new entry is
#   typed and added; it is listed last and choosing it fills the three
#   fields. "Save Character" proposes "bf.json" and writes the record, with the
#   new entry's keys in their order, into the mods folder. "Load Character" of
#   the pack's centred portrait (gf) checks "Center" and centres it. In
#   story mode, Daybreak's dialogue then shows bf at its second line speaking
#   from the left, 20 px right of the left place, with the bubble turned round.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

copy_game_folder
rm -f "$gamedir/mods/images/dialogue/bf.json"

# The stand-in dialog as "zenity", answering what $work/answer holds when it runs.
use_fake_dialog "$slot_reader"

# Clicks at game pixels (the window shows the game 1:1).
click_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
}
# Typed into the field at X Y, then ENTER ends the typing: type_at X Y TEXT.
type_at() {
  click_at "$1" "$2"
  xdotool type --delay 60 "$3"
  sleep 0.2
  tap Return
  sleep 0.3
}
# How much the brightness of a region varies (standard deviation, 0..1).
varied() {
  local spread
  spread="$(convert "$last_shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:standard_deviation]' info:)" ||
    return 1
  awk -v s="$spread" -v lo="$5" 'BEGIN { exit !(s >= lo) }'
}
# The left edge of bf's red cap brim in a band of the last shot (its leftmost red pixel).
brim_left() {
  convert "$last_shot" -crop 500x20+0+252 +repage -fx '(r>0.7&&g<0.4&&b<0.4)?1:0' -format '%@' info: 2>/dev/null |
    sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+[0-9]+$/\1/'
}
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; }

# The editor: the mid-grey preview where nothing stands, both tab boxes lit.
is_portrait_editor() {
  bright 300 80 200 70 0.45 0.55 && ! varied 300 80 200 70 0.02 && bright 905 640 100 40 0.8 1 &&
    bright 1025 660 190 20 0.8 1
}
# bf's red cap on the right or on the left half.
cap_on_right() { leans 960 190 200 60 r b 0.3; }
cap_on_left() { leans 40 190 200 60 r b 0.3; }
# The bubble's tail stands at the bottom left only when it is turned round.
bubble_turned() { bright 252 615 30 15 0.75 1; }
bubble_unturned() { bright 252 615 30 15 0.45 0.55; }
# Dark letters on the bubble's white where the sample text types.
text_typed() { varied 180 500 300 40 0.2; }
# The help text: light letters on the grey, top right.
help_shown() { varied 840 10 420 150 0.05; }
is_bf_right() { is_portrait_editor && cap_on_right && ! cap_on_left && bubble_unturned && help_shown; }
is_bf_left() { is_portrait_editor && cap_on_left && ! cap_on_right && bubble_turned; }
# A side box's green check mark (the boxes stand at x 910, y 530, 570, 610).
checked_at() { leans 911 "$1" 14 14 g r 0.07; }
only_left_checked() { checked_at 531 && ! checked_at 571 && ! checked_at 611; }
only_center_checked() { ! checked_at 531 && checked_at 571 && ! checked_at 611; }
# A portrait in the middle (the sides grey below the help text) over the
# "center" bubble, whose tail points down from its middle.
is_centred() {
  is_portrait_editor && only_center_checked && varied 500 170 280 230 0.05 && ! varied 0 170 300 190 0.02 &&
    ! varied 1000 170 270 190 0.02 && bright 650 620 20 20 0.75 1
}
# The speech bubble's white across the middle of the screen.
dialogue_open() { bright 400 450 300 40 0.95 1; }
# The story menu.
is_story() { bright 450 4 380 48 0 0.03 && bright 450 64 380 40 0.25 1; }
# Week 1's yellow band (the tutorial's stage background is red).
is_week1() { is_story && leans 20 80 100 60 g b 0.3; }

seen_save
echo "path:/nowhere" >"$work/answer"
start_game
to_main_menu
press_until 7 editor-menu is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu"
sleep 0.5
for _ in 1 2 3; do tap Down; sleep 0.4; done
press_until Return portrait-editor is_portrait_editor 3 10 || fail "the Dialogue Portrait Editor row opened no grey preview"
wait_screen bf-right is_bf_right 10 || fail "the editor does not show bf on the right with the unturned bubble and the help"
wait_screen sample-text text_typed 5 || fail "the sample text does not type on the bubble"
right_edge="$(brim_left)"

# "Left": only it checked, the portrait on the left, the bubble turned round.
click_at 918 538
wait_screen left is_bf_left 5 || fail "a click on Left did not move the portrait left and turn the bubble"
wait_screen left-checked only_left_checked 3 || fail "Left is not the only side checked"
left_edge="$(brim_left)"
# Two clicks on the x stepper's "+" (at 1102..1120, 520..538): 20 px right.
click_at 1106 529
click_at 1106 529
shot moved
moved_edge="$(brim_left)"
near "$((moved_edge - left_edge))" 20 2 || fail "two clicks on + moved the portrait from $left_edge to $moved_edge (right: $right_edge)"

# The Animations tab: a new entry of the pack's talking and idle prefixes.
click_at 1070 430
sleep 0.5
type_at 1070 531 "shout"
type_at 1100 566 "BF angry loop"
type_at 1100 606 "BF angry idle"
shot typed
fields_crop() { convert "$last_shot" -crop 170x100+1030+520 +repage "$work/fields-$1.png"; }
fields_differ() { compare -metric AE -fuzz 5% "$work/fields-$1.png" "$work/fields-$2.png" null: 2>&1 | awk '{ print int($1) }' || true; }
fields_crop typed
click_at 1070 640
sleep 0.3
# The list (header at 1030, 470; rows of 20 below it): "talk" first, the new entry third.
choose_row() {
  click_at 1090 480
  sleep 0.3
  click_at 1090 "$((500 + 20 * $1 - 10))"
  sleep 0.5
}
choose_row 0
shot talk-chosen
fields_crop talk
[ "$(fields_differ typed talk)" -gt 50 ] || fail "choosing talk did not fill the fields"
choose_row 2
shot shout-chosen
fields_crop shout
[ "$(fields_differ typed shout)" -lt 20 ] || fail "choosing the new entry did not fill its three names"

# Back on "Character": "Save Character" into the mods folder.
click_at 1170 430
sleep 0.5
target="$gamedir/mods/images/dialogue/bf.json"
mkdir -p "$(dirname "$target")"
echo "path:$target" >"$work/answer"
click_at 1170 615
for _ in $(seq 50); do [ -s "$target" ] && break; sleep 0.2; done
[ -s "$target" ] || fail "Save Character wrote nothing"
grep -q -- "--filename=.*/bf.json$" "$work/dialog.log" || fail "the save dialog did not propose bf.json: $(cat "$work/dialog.log")"
flat="$(tr -d '\n\t' <"$target")"
case "$flat" in
  *'{"loop_name": "BF angry loop","idle_offsets": [0,0],"idle_name": "BF angry idle","anim": "shout","loop_offsets": [0,0]}'*) ;;
  *) fail "the saved record lacks the new entry in its key order: $flat" ;;
esac
case "$flat" in *'"dialogue_pos": "left"'*'"scale"'*) ;; *) fail "the saved record is not the edited one: $flat" ;; esac
case "$flat" in *'"position": [20,0]'*) ;; *) fail "the saved position is not [20, 0]: $flat" ;; esac

# "Load Character" of the pack's centred portrait.
echo "path:$gamedir/assets/images/dialogue/gf.json" >"$work/answer"
click_at 1170 640
wait_log "Successfully loaded file: gf" 10 || fail "Load Character did not load gf.json"
wait_screen centred is_centred 5 || fail "the loaded centred portrait is not checked Center and centred"

# Leave for story mode: week 1 plays Daybreak with its dialogue.
press_until Escape editor-menu-again is_editor_menu 3 6 || fail "ESCAPE did not return to the editor menu"
press_until Escape main-menu-again is_main_menu 3 6 || fail "ESCAPE did not return to the main menu"
sleep 1
press_until Return story is_story 3 8 || fail "the main menu's first item did not open story mode"
sleep 1
press Down
sleep 1.5
wait_screen week1 is_week1 4 || fail "DOWN did not select week 1"
tap Return
wait_log "Setting asset folder to" 20 || fail "week 1 did not start"
# The opponent's first line types; once it has finished, ENTER starts bf's.
wait_screen dialogue-open dialogue_open 30 || fail "Daybreak's dialogue did not open"
sleep 3
tap Return
sleep 1.5
wait_screen bf-speaks cap_on_left 6 || fail "bf does not speak from the left at the second line"
song_edge="$(brim_left)"
near "$song_edge" "$moved_edge" 2 || fail "bf stands at $song_edge in the song, $moved_edge in the editor"
wait_screen song-bubble bubble_turned 4 || fail "the bubble is not turned towards bf on the left"

stop_cleanly
echo "screenshots in $shots"
