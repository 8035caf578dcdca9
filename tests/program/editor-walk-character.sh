#!/usr/bin/env bash
# The walk through the character editor: the real binary on Xvfb, real key
# presses, mouse clicks and typing, screenshots compared with each other.
#   The editor key 7 on the main menu, UP twice and ENTER open the character
#   editor on bf: the stage with the character, the light panels, the health
#   bar's edge in bf's colour. A click on "Pixel BG" shows the school; a
#   second click the stage again. Choosing "dad" in the character list
#   rebuilds the scene; three clicks on the X stepper's "+" move him 30 px to
#   the right. A typed icon name changes the icon, "Get Icon Color" the bar.
#   On the "Animations" tab a typed name and prefix and "Add/Update" add an
#   animation (the game logs it), and choosing an entry of the ghost list
#   shows the ghost behind the character. "Load Template" and "Save
#   Character" on bf offer "bf.json" and write the template's values; ESCAPE
#   returns to the editor menu with its music.
#   During Daybreak the editor key 8 opens the editor on its opponent, dad:
#   SHIFT+LEFT draws him 10 px further left, two clicks on the scale's "+"
#   make him larger, "Save Character" offers "dad.json" and writes the ten
#   keys to mods/characters/dad.json, and ESCAPE returns to the song, where
#   dad now stands as saved.
# The save dialog is a stand-in "zenity" first on PATH that answers with the
# path the walk last wrote to $work/answer.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
xgame_args=(--trace-input --file-dialog=zenity)
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

mkdir -p "$work/bin"
printf '#!/bin/sh\nFAKE_DIALOG_ANSWER="path:$(cat "%s")" exec "%s" "$@"\n' "$work/answer" \
  "$(cd "$(dirname "$slot_reader")" && pwd)/fake_dialog" >"$work/bin/zenity"
chmod +x "$work/bin/zenity"
export PATH="$work/bin:$PATH" FAKE_DIALOG_LOG="$work/dialog.log"
# The top-level keys of a written character file, in their order.
top_keys() { grep -oP '^\t"\K[a-z_]+' "$1" | tr '\n' ' '; }
ten_keys="animations no_antialiasing image position healthicon flip_x healthbar_colors camera_position sing_duration scale "

# The character editor: the light panels on the right, the purple stage back
# at the left edge.
is_character_editor() { bright 910 190 340 240 0.75 1 && leans 0 320 300 100 b g 0.08; }

# Crops of the last screenshot kept to compare with later ones: keep NAME X Y W H.
keep() { convert "$last_shot" -crop "$4x$5+$2+$3" +repage "$work/kept-$1.png"; }
# Pixels of a region of the last screenshot that differ from a kept crop:
# differs_from NAME X Y W H.
differs_from() {
  convert "$last_shot" -crop "$4x$5+$2+$3" +repage "$work/now.png"
  compare -metric AE -fuzz 8% "$work/kept-$1.png" "$work/now.png" null: 2>&1 | awk '{ print int($1) }' || true
}
changed() { [ "$(differs_from "$@")" -gt 400 ]; }
stage_changed() { changed stage 0 300 420 200; }
character_changed() { changed character 300 250 600 470; }
icon_changed() { changed icon 0 560 160 160; }
# Pixels of a region in one colour: colour_count X Y W H COLOUR.
colour_count() {
  convert "$last_shot" -crop "$3x$4+$1+$2" +repage -fuzz 6% -fill white -opaque "$5" -fill black +opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

click_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.4
}
# Clicks a text field at its right end, erases what it holds and types.
type_into() {
  click_at "$1" "$2"
  for _ in $(seq 24); do xdotool key BackSpace; done
  xdotool type --delay 60 "$3"
  sleep 0.3
  click_at 640 712
}

copy_game_folder
mkdir -p "$gamedir/mods/characters"
seen_save
start_game
to_main_menu

press_until 7 editor-menu is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu"
wait_screen editor-menu-settled is_editor_menu_first_row 5 || fail "the editor menu did not settle"
sleep 0.5
press Up
sleep 0.5
press Up
sleep 0.8
press_until Return character-editor is_character_editor 3 8 || fail "ENTER on Character Editor did not open the editor"
sleep 1.5
shot editor-bf
[ "$(colour_count 30 640 610 30 'rgb(49,176,209)')" -gt 4 ] || fail "the health bar is not in bf's colour"
keep stage 0 300 420 200
keep character 300 250 600 470
keep bar 30 640 610 30
keep icon 0 560 160 160

# The background button (920, 25) switches to the school and back.
click_at 960 35
wait_screen pixel-school stage_changed 5 || fail "\"Pixel BG\" did not show the school"
click_at 960 35
wait_screen regular-stage is_character_editor 5 || fail "a second click did not bring the stage back"

# "Load Template" (page 140, 50 of the "Settings" panel at 1005, 45) and
# "Save Character" (page 225, 190 of the "Character" panel at 905, 185).
echo "$work/template.json" >"$work/answer"
click_at $((1005 + 140 + 40)) $((45 + 50 + 10))
wait_screen template character_changed 5 || fail "\"Load Template\" did not change the character"
click_at $((905 + 225 + 40)) $((185 + 190 + 10))
for _ in $(seq 50); do [ -s "$work/template.json" ] && break; sleep 0.2; done
grep -q -- "--filename=.*/bf.json$" "$work/dialog.log" || fail "the save dialog did not offer bf.json"
[ "$(top_keys "$work/template.json")" = "$ten_keys" ] || fail "the template file does not hold the ten keys in order"
grep -q '"image": "characters/DADDY_DEAREST"' "$work/template.json" && grep -q '"sing_duration": 6.1' "$work/template.json" ||
  fail "the template file does not hold the template's values"

# The character list (page 10, 30 of the "Settings" panel at 1005, 45): dad
# is its fifth entry, 20 px a row below the header.
click_at 1075 85
sleep 0.5
shot list-open
click_at 1075 $((95 + 4 * 20 + 10))
wait_screen dad character_changed 5 || fail "choosing dad did not rebuild the character"
[ "$(colour_count 30 640 610 30 'rgb(175,102,206)')" -gt 4 ] || fail "the health bar is not in dad's colour"
sleep 1
shot dad-placed
convert "$last_shot" -crop 500x400+250+250 +repage "$work/dad-before.png"
cp "$work/dad-before.png" "$work/kept-dad.png"
# The X stepper at page 205, 110 of the "Character" panel (905, 185): its "+" 72 to 90 px right of it.
for _ in 1 2 3; do click_at $((905 + 205 + 81)) $((185 + 110 + 10)); done
sleep 0.5
shot dad-moved
convert "$last_shot" -crop 500x400+280+250 +repage "$work/dad-after.png"
moved="$(compare -metric AE -fuzz 8% "$work/dad-before.png" "$work/dad-after.png" null: 2>&1 | awk '{ print int($1) }' || true)"
[ "${moved:-999999}" -lt 8000 ] || fail "three clicks on \"+\" did not move dad 30 px to the right ($moved pixels differ)"

# The icon field (page 15, 65) and "Get Icon Color" (page 225, 57).
keep icon 0 560 160 160
keep bar 30 640 610 30
type_into $((905 + 15 + 70)) $((185 + 65 + 6)) "bf-old"
wait_screen icon-changed icon_changed 5 || fail "typing an icon name did not change the icon"
click_at $((905 + 225 + 40)) $((185 + 57 + 10))
sleep 0.5
shot icon-colour
[ "$(differs_from bar 30 640 610 30)" -gt 3 ] || fail "\"Get Icon Color\" did not recolour the bar"

# The "Animations" tab, then a name, a prefix and "Add/Update" (page 70, 190).
click_at 1167 175
sleep 0.5
type_into $((905 + 15 + 70)) $((185 + 85 + 6)) "walk"
type_into $((905 + 15 + 140)) $((185 + 120 + 6)) "Dad HEY"
click_at $((905 + 70 + 40)) $((185 + 190 + 10))
wait_log "Added/Updated animation: walk" 5 || fail "\"Add/Update\" did not add the animation"
sleep 0.5
shot animation-added
keep character 300 250 600 470
# The ghost list (page 165, 30): its second row is the first animation.
click_at $((905 + 165 + 60)) $((185 + 30 + 10))
sleep 0.5
click_at $((905 + 165 + 60)) $((185 + 50 + 20 + 10))
wait_screen ghost character_changed 5 || fail "choosing an animation in the ghost list showed no ghost"

# Opened from the editor menu, ESCAPE leads back there with the menu music.
press_until Escape back-to-editor-menu is_editor_menu 3 8 || fail "ESCAPE did not return to the editor menu"
wait_log "music freakyMenu volume 1.00 playing" 5 || fail "the way back did not start the menu music again"
press_until Escape main-menu-again is_main_menu 3 6 || fail "BACK from the editor menu did not return to the main menu"

# During Daybreak (the song list's second song) the editor key 8 opens the
# editor on the chart's opponent, dad, as he stood before.
to_song_list is_song_list
press Down
sleep 1.5
tap Return
wait_log "CURRENT WEEK: week1" 15 || fail "ENTER did not start a song"
grep -B1 "CURRENT WEEK: week1" "$work/out.log" | head -n1 | grep -qx "daybreak" || fail "the song started is not Daybreak"
wait_screen play-screen is_not_song_list 15 || fail "the play screen did not open"
# Dad's shirt colour: how much of it shows tells his size.
shirt() { colour_count 0 0 1280 720 'rgb(138,43,226)'; }
dad_shows() { [ "$(shirt)" -gt 1000 ]; }
wait_screen song-before dad_shows 15 || fail "dad does not show in the song"
sleep 1
shot song-before
shirt_before="$(shirt)"
press_until 8 song-editor is_character_editor 3 10 || fail "the editor key during the song did not open the editor"
sleep 1.5
shot song-editor
[ "$(differs_from dad 250 250 500 400)" -lt 8000 ] || fail "the editor opened from the song does not show dad"

# SHIFT+LEFT: the first animation's offset x 10 higher, dad 10 px further left.
xdotool keydown shift
tap Left
xdotool keyup shift
sleep 0.5
shot offset-moved
convert "$last_shot" -crop 500x400+240+250 +repage "$work/dad-left.png"
moved="$(compare -metric AE -fuzz 8% "$work/dad-before.png" "$work/dad-left.png" null: 2>&1 | awk '{ print int($1) }' || true)"
[ "${moved:-999999}" -lt 8000 ] || fail "SHIFT+LEFT did not draw dad 10 px further left ($moved pixels differ)"
# The scale stepper at page 15, 150: two clicks on its "+".
for _ in 1 2; do click_at $((905 + 15 + 81)) $((185 + 150 + 10)); done
sleep 0.5
echo "$gamedir/mods/characters/dad.json" >"$work/answer"
click_at $((905 + 225 + 40)) $((185 + 190 + 10))
for _ in $(seq 50); do [ -s "$gamedir/mods/characters/dad.json" ] && break; sleep 0.2; done
grep -q -- "--filename=.*/dad.json$" "$work/dialog.log" || fail "the save dialog did not offer dad.json"
saved="$gamedir/mods/characters/dad.json"
[ "$(top_keys "$saved")" = "$ten_keys" ] || fail "the saved file does not hold the ten keys in order"
grep -q '"scale": 1.2' "$saved" || fail "the saved file does not hold the scale raised by 0.2"
is_not_character_editor() { ! is_character_editor; }
press_until Escape back-to-song is_not_character_editor 3 10 || fail "ESCAPE did not leave the editor for the song"
# Saved at scale 1.2, his shirt covers about 1.44 times the pixels.
dad_larger() { [ "$(shirt)" -gt $((shirt_before * 5 / 4)) ]; }
wait_screen song-with-saved-dad dad_larger 15 || fail "the song does not show dad as saved (larger)"

stop_cleanly
echo "screenshots in $shots"
