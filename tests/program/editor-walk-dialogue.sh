#!/usr/bin/env bash
# The walk through the dialogue editor: the real binary on Xvfb over a copy of
# the game folder, real clicks, key presses and typing, screenshots polled for
# the look of each screen (kept for a person to look at). The save and open
# dialogs are a stand-in "zenity" first on PATH that answers with the mod copy
# of Daybreak's dialogue file.
#   The editor menu's "Dialogue Editor" shows the grey screen, the bf portrait
#   on the right and the bubble; at a slower interval SPACE types "coolswag"
#   letter by letter. The Text field becomes "Hello there" and the preview
#   shows it at once; P adds a second line, whose Text becomes "Second line",
#   and "Angry Textbox" shows the angry bubble. "Save Dialogue" proposes
#   "dialogue.json" and writes both lines, tab-indented, in the editor's key
#   order. "Load Dialogue" of the content pack's own Daybreak dialogue shows
#   its first line (dad, on the left). Back in the game, Daybreak from the
#   story menu's week 1 opens the saved dialogue before its countdown: the
#   normal bubble, then after ACCEPT the angry one, and the song starts once
#   the last line is closed.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

copy_game_folder
fake_dialog="$(dirname "$slot_reader")/fake_dialog"
[ -x "$fake_dialog" ] || fail "no stand-in dialog program beside $slot_reader"
mkdir -p "$work/bin" "$gamedir/mods/data/daybreak"
ln -s "$fake_dialog" "$work/bin/zenity"
export PATH="$work/bin:$PATH"
target="$gamedir/mods/data/daybreak/dialogue.json"
export FAKE_DIALOG_ANSWER="path:$target" FAKE_DIALOG_LOG="$work/dialog.log"

# Places on the screen: the panel's page starts at (1020, 30).
click_at() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.3
}
text_field() { click_at 1100 171; }
speed_field() { click_at 1050 99; }
angry_box() { click_at 1158 98; }
save_button() { click_at 1200 200; }
load_button() { click_at 1080 200; }
drop_focus() { click_at 300 250; }
# Replaces the focused field's text.
retype() {
  xdotool key End
  xdotool key --repeat 40 --delay 10 BackSpace
  xdotool type --delay 40 "$1"
  sleep 0.5
}

# A flat grey box (the editor's background): is_grey X Y W H.
is_grey() { bright "$1" "$2" "$3" "$4" 0.47 0.53 && ! leans "$@" r b 0.03 && ! leans "$@" b r 0.03; }
# The bubble: the white middle of both forms; the angry one also reaches up
# to y 360, where the normal one has not begun.
bubble_middle() { bright 550 440 100 50 0.97 1; }
is_normal_bubble() { bubble_middle && ! bright 450 362 80 26 0.97 1; }
is_angry_bubble() { bubble_middle && bright 450 362 80 26 0.97 1; }
bubble_gone() { ! bubble_middle; }
# Story mode: the black bar from y 0 to 56 over a lit band.
is_story() { bright 450 4 380 48 0 0.03 && bright 450 64 380 40 0.25 1; }
# The editor: grey on the left, the bf portrait's face (skin) on the right.
is_editor() { is_grey 5 250 100 100 && is_normal_bubble && leans 1140 340 40 30 r b 0.2; }
is_editor_angry() { is_grey 5 250 100 100 && is_angry_bubble; }
# Ink in the text row of the bubble, from x to x + w: ink X W.
ink() { bright "$1" 505 "$2" 35 0 0.94; }
no_ink() { bright "$1" 505 "$2" 35 0.97 1; }
half_typed() { is_editor && ink 180 80 && no_ink 275 80; }
coolswag_shown() { is_editor && ink 180 80 && ink 275 80 && no_ink 362 30; }
hello_shown() { is_editor && ink 180 80 && ink 275 80 && ink 362 28; }
# After loading the pack's file: dad on the left, bf gone from the right.
is_loaded() { ! is_grey 60 150 200 200 && is_grey 1000 300 100 100; }
# The line counter: kept as an image to compare with later ones.
keep_counter() { convert "$last_shot" -crop 600x30+10+32 +repage "$work/counter-$1.png"; }
counter_change() {
  convert "$last_shot" -crop 600x30+10+32 +repage "$work/counter-now.png"
  compare -metric AE -fuzz 10% "$work/counter-$1.png" "$work/counter-now.png" null: 2>&1 | awk '{ print int($1) }' || true
}
counter_moved() { is_editor && [ "$(counter_change first)" -gt 30 ]; }
times() { grep -cF -- "$1" "$work/out.log" || true; }
song_music="[engine] music other volume 1.00 playing"

seen_save
start_game
to_main_menu
press_until 7 editor-menu is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu"
wait_screen editor-menu-settled is_editor_menu_first_row 5 || fail "the editor menu did not settle"
press Down
sleep 0.5
press Down
sleep 0.5
press_until Return dialogue-editor is_editor 3 10 || fail "Dialogue Editor did not show the grey screen, bf and the bubble"
wait_screen coolswag coolswag_shown 5 || fail "the editor does not show coolswag"
keep_counter first

# Typed letter by letter: half a second a letter, so a shot finds half of it.
speed_field
retype 0.5
drop_focus
tap space
wait_screen half-typed half_typed 6 || fail "SPACE at 0.5 s a letter did not type coolswag letter by letter"
wait_screen fully-typed coolswag_shown 8 || fail "coolswag was not typed to its end"
speed_field
retype 0.05
drop_focus

text_field
retype "Hello there"
drop_focus
wait_screen hello hello_shown 4 || fail "the preview does not show the longer text"

tap p
wait_screen second-line counter_moved 4 || fail "P did not move the line counter"
wait_screen second-line-text coolswag_shown 4 || fail "the new line does not show the default text"
text_field
retype "Second line"
drop_focus
angry_box
wait_screen angry is_editor_angry 4 || fail "Angry Textbox did not show the angry bubble"

save_button
for _ in $(seq 50); do [ -s "$target" ] && break; sleep 0.2; done
[ -s "$target" ] || fail "Save Dialogue wrote nothing to $target"
grep -q "dialogue.json" "$work/dialog.log" ||
  fail "the save dialog was not offered dialogue.json: $(cat "$work/dialog.log")"
keys="$(grep -o '^[[:space:]]*"[A-Za-z]*":' "$target" | tr -d '\t ":' | paste -sd, -)"
[ "$keys" = "dialogue,sound,speed,portrait,boxState,expression,text,sound,speed,portrait,boxState,expression,text" ] ||
  fail "the saved lines are not in the editor's key order: $keys"
[ "$(head -n 1 "$target")" = "{" ] && [ "$(sed -n 2p "$target")" = $'\t"dialogue": [' ] &&
  [ "$(sed -n 3p "$target")" = $'\t\t{' ] || fail "the saved file is not tab-indented"
grep -q '"text": "Hello there"' "$target" || fail "the first line's text was not saved"
grep -q '"text": "Second line"' "$target" || fail "the second line's text was not saved"
grep -q '"boxState": "angry"' "$target" || fail "the second line's angry bubble was not saved"
cp "$target" "$work/edited.json"

# The dialog now answers with the content pack's own file; a load keeps the
# line number, so A first goes back to line 1.
cp --remove-destination "$gamedir/assets/data/daybreak/dialogue.json" "$target"
tap a
wait_screen first-line-again hello_shown 4 || fail "A did not go back to the first line"
load_button
wait_screen loaded is_loaded 6 || fail "Load Dialogue did not show the pack's first line (dad on the left)"
cp --remove-destination "$work/edited.json" "$target"

# Into the game: story mode, week 1 (Daybreak).
press_until Escape back-to-editor-menu is_editor_menu 3 8 || fail "ESCAPE did not return to the editor menu"
press_until Escape main-menu is_main_menu 3 8 || fail "BACK from the editor menu did not return to the main menu"
sleep 1
press_until Return story is_story 3 8 || fail "the main menu's first item did not open story mode"
sleep 1.5
press Down
sleep 1.5
tap Return
wait_log "Setting asset folder to " 20 || fail "week 1 did not start"
wait_screen in-game-normal is_normal_bubble 60 || fail "Daybreak did not open the saved dialogue in the normal bubble"
press_until Return in-game-angry is_angry_bubble 4 3 || fail "ACCEPT did not go on to the angry second line"
# The dialogue's music has faded in by now; the next full-volume music is the song's.
sleep 2.5
before="$(times "$song_music")"
closed=0
for _ in $(seq 3); do
  tap Return
  if wait_screen closing bubble_gone 3; then closed=1; break; fi
done
[ "$closed" = 1 ] || fail "the last ACCEPT did not close the dialogue"
[ "$(times "$song_music")" -eq "$before" ] || fail "the song started before the dialogue was closed"
for _ in $(seq 100); do [ "$(times "$song_music")" -gt "$before" ] && break; sleep 0.3; done
[ "$(times "$song_music")" -gt "$before" ] || fail "the song did not start after the dialogue closed"

stop_cleanly
echo "screenshots in $shots"
