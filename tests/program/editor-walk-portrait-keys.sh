#!/usr/bin/env bash
# The walk through the dialogue portrait editor's keys: the real binary on
# Xvfb over a copy of the game folder, real clicks and keys, the save dialog
# answered by the stand-in dialog program installed as "zenity" on PATH.
#   The "Animations" tab hides the portrait and the bubble and shows the two
#   ghosts and the offset lines; H shows the blue ghost alone, then the red
#   one alone; SHIFT+D three times moves the red ghost 30 px right, UP nudges
#   the idle offset; a third H shows both again. "Character" brings back the
#   portrait with the sample text typing, W and S step the animation line; J
#   held pans the view, Q held zooms it out and a click on a tab still selects
#   it where it is drawn; R restores the view. "Save Character" writes the
#   nudged offsets into the mods folder, and in story mode Daybreak's
#   dialogue draws the talking bf 30 px right of where its idle form stands.
#   ESCAPE returned to the editor menu with its music.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

copy_game_folder
rm -f "$gamedir/mods/images/dialogue/bf.json"

use_fake_dialog "$slot_reader"

click_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.4
}
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.3
}
varied() {
  local spread
  spread="$(convert "$last_shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:standard_deviation]' info:)" ||
    return 1
  awk -v s="$spread" -v lo="$5" 'BEGIN { exit !(s >= lo) }'
}
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; }
# The leftmost pixel of a band (Y, 20 high, from x 500 on) that the test picks: band_left Y FX.
band_left() {
  convert "$last_shot" -crop 780x20+500+"$1" +repage -fx "$2" -format '%@' info: 2>/dev/null |
    sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+[0-9]+$/\1/' | awk '{ print $1 + 500 }'
}
# bf's red cap brim on the right half, and the red ghost's (no green in it).
brim_left() { band_left 252 '(r>0.7&&g<0.4&&b<0.4)?1:0'; }
ghost_left() { band_left 252 '(g<0.15&&b<0.15)?1:0'; }
# Crops kept to compare later ones with: keep NAME X Y W H; changed NAME X Y W H.
keep() { convert "$last_shot" -crop "$4x$5+$2+$3" +repage "$work/keep-$1.png"; }
changed() {
  convert "$last_shot" -crop "$4x$5+$2+$3" +repage "$work/now.png"
  compare -metric AE -fuzz 5% "$work/keep-$1.png" "$work/now.png" null: 2>&1 | awk '{ print int($1) }' || true
}

is_portrait_editor() { bright 300 80 200 70 0.45 0.55 && ! varied 300 80 200 70 0.02 && bright 905 640 100 40 0.8 1; }
bf_on_right() { is_portrait_editor && leans 960 190 200 60 r b 0.3 && bright 400 450 300 40 0.9 1; }
# Animations: no bubble, ghosts where the portrait stood, the two offset lines top left.
is_animations() {
  is_portrait_editor && bright 400 450 300 40 0.45 0.55 && varied 960 190 200 150 0.05 && varied 10 10 250 75 0.1
}
red_alone() { is_animations && ! leans 960 190 250 150 b r 0.02 && leans 960 190 250 150 r b 0.05; }
blue_alone() { is_animations && leans 960 190 250 150 b r 0.05; }
both_ghosts() { is_animations && ! red_alone && ! blue_alone; }
text_typed() { varied 180 500 300 40 0.2; }
# The speech bubble's white across the middle of the screen.
dialogue_open() { bright 400 450 300 40 0.95 1; }
is_story() { bright 450 4 380 48 0 0.03 && bright 450 64 380 40 0.25 1; }
is_week1() { is_story && leans 20 80 100 60 g b 0.3; }

seen_save
echo "path:/nowhere" >"$work/answer"
start_game
to_main_menu
press_until 7 editor-menu is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu"
sleep 0.5
for _ in 1 2 3; do tap Down; sleep 0.4; done
press_until Return portrait-editor bf_on_right 3 10 || fail "the Dialogue Portrait Editor did not show bf on the right"

# Animations: the ghosts and the offset lines instead of the portrait and the bubble.
click_at 1070 430
wait_screen animations both_ghosts 5 || fail "the Animations tab does not show both ghosts without the bubble"
keep loop-line 160 10 200 36
tap h
wait_screen ghosts-blue blue_alone 3 || fail "the first H does not show the blue ghost alone"
tap h
wait_screen ghosts-red red_alone 3 || fail "the second H does not show the red ghost alone"
red_before="$(ghost_left)"
xdotool keydown shift
for _ in 1 2 3; do tap d; sleep 0.2; done
xdotool keyup shift
sleep 0.3
shot nudged
red_after="$(ghost_left)"
near "$((red_after - red_before))" 30 2 || fail "SHIFT+D three times moved the red ghost from $red_before to $red_after"
[ "$(changed loop-line 160 10 200 36)" -gt 50 ] || fail "the Loop line did not change"
tap Up
sleep 0.3
tap h
wait_screen ghosts-both both_ghosts 3 || fail "the third H does not show both ghosts again"

# Character: the portrait back with the sample text typing; W and S step the line.
click_at 1170 430
wait_screen character bf_on_right 5 || fail "the Character tab does not bring back bf and the bubble"
wait_screen typing text_typed 5 || fail "the sample text does not type again"
keep anim-line 160 22 480 30
tap w
sleep 0.4
shot stepped
[ "$(changed anim-line 160 22 480 30)" -gt 100 ] || fail "W did not step the animation line"
tap s
sleep 0.4
shot stepped-back
[ "$(changed anim-line 160 22 480 30)" -lt 20 ] || fail "S did not step the animation line back"

# J pans the view right (the bubble's left end leaves x 170); Q zooms out.
keep bubble-end 170 500 60 30
hold j 1
shot panned
[ "$(changed bubble-end 170 500 60 30)" -gt 500 ] || fail "J held did not pan the view"
hold q 0.5
shot zoomed
bright 905 640 100 40 0.8 1 && fail "Q held did not zoom the view out"
# The zoom from where the tab boxes' panel (light blue-grey, world x 900) is drawn now.
panel_left="$(convert "$last_shot" -crop 1280x520+0+200 +repage \
  -fx '(abs(r-0.9098)<0.004&&abs(g-0.9098)<0.004&&abs(b-0.9412)<0.004)?1:0' -format '%@' info: |
  sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+[0-9]+$/\1/')"
# (The boxes do not move with the view: only the zoom, about the screen's middle.)
zoom="$(awk -v l="$panel_left" 'BEGIN { print (l - 640) / (900 - 640) }')"
tab_x="$(awk -v z="$zoom" 'BEGIN { printf "%d", 640 + (1070 - 640) * z }')"
tab_y="$(awk -v z="$zoom" 'BEGIN { printf "%d", 360 + (430 - 360) * z }')"
click_at "$tab_x" "$tab_y"
sleep 0.3
shot zoomed-tab
# The Animations tab hides the portrait's group: no red cap anywhere in the zoomed view.
leans 640 150 640 300 r b 0.1 && fail "a click on the zoomed Animations tab (at $tab_x, $tab_y, zoom $zoom) did not select it"
tap r
wait_screen reset is_animations 5 || fail "R did not restore the view"

# Save from the Character tab.
click_at 1170 430
wait_screen character-again bf_on_right 5 || fail "the Character tab did not come back"
target="$gamedir/mods/images/dialogue/bf.json"
mkdir -p "$(dirname "$target")"
echo "path:$target" >"$work/answer"
click_at 1170 615
for _ in $(seq 50); do [ -s "$target" ] && break; sleep 0.2; done
[ -s "$target" ] || fail "Save Character wrote nothing"
flat="$(tr -d '\n\t' <"$target")"
case "$flat" in
  *'"anim": "talk","loop_name": "BF talk loop","loop_offsets": [-30,0],"idle_name": "BF talk idle","idle_offsets": [0,1]'*) ;;
  *) fail "the saved talk entry lacks the nudged offsets: $flat" ;;
esac

press_until Escape editor-menu-again is_editor_menu 3 6 || fail "ESCAPE did not return to the editor menu"
wait_log "music freakyMenu volume 1.00 playing" 5 || fail "the way back did not start the menu music"
press_until Escape main-menu-again is_main_menu 3 6 || fail "ESCAPE did not return to the main menu"
sleep 1
press_until Return story is_story 3 8 || fail "the main menu's first item did not open story mode"
sleep 1
press Down
sleep 1.5
wait_screen week1 is_week1 4 || fail "DOWN did not select week 1"
tap Return
wait_log "Setting asset folder to" 20 || fail "week 1 did not start"
# The opponent's first line types; once it has finished, ENTER starts bf's,
# which types for about a second: the talking form, drawn 30 px right.
wait_screen dialogue-open dialogue_open 30 || fail "Daybreak's dialogue did not open"
sleep 3
tap Return
# Shots first, as fast as they come; measured afterwards.
talking_shots=""
for _ in $(seq 8); do
  shot bf-talking
  talking_shots="$talking_shots $last_shot"
done
talking=""
for taken in $talking_shots; do
  last_shot="$taken"
  edge="$(brim_left)"
  if [ "$edge" -lt 1280 ]; then talking="$talking $edge"; fi
done
sleep 2
shot bf-idle
idle="$(brim_left)"
[ "$idle" -lt 1280 ] || fail "no bf on the right after its line"
found=0
for edge in $talking; do near "$((edge - idle))" 30 2 && found=1; done
[ "$found" = 1 ] || fail "the talking bf was never drawn 30 px right of its idle place ($idle; talking at: $talking)"

stop_cleanly
echo "screenshots in $shots"
