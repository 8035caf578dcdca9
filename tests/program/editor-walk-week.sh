#!/usr/bin/env bash
# The walk through the week editor: the real binary on Xvfb over a copy of
# the game folder, real clicks, typing and key presses, the desktop's save
# and open dialogs answered by the test's stand-in dialog program (first on
# PATH as "zenity"), screenshots polled for the look of each screen (kept for
# a person to look at).
#   The editor menu's "Week Editor" shows the template week: the black bar
#   over the stage background, the title picture "week1", the three
#   characters, the track list. Typing makes the songs field "Daybreak", the
#   display name "My Week" and the week file "myweek" (the title picture
#   gives way to the missing-file text). "Freeplay" shows Daybreak with dad's
#   icon; "bf" typed into the icon field and two clicks on the red stepper's
#   "-" change the song; "Story Mode" comes back with every edit; "Save
#   Week" offers "myweek.json" and the dialog's answer, mods/weeks/myweek.json
#   of the game folder, is written. Back through the editor menu and the main
#   menu, the story menu lists the new week (the last one) with its title
#   MY WEEK and its one track, and ENTER starts it; the song list's last song is
#   Daybreak over the saved colour. In a second run "Load Week" of the
#   content pack's week7 file shows its songs and names.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

copy_game_folder
rm -rf "$gamedir/mods/weeks"
mkdir -p "$gamedir/mods/weeks" "$work/bin"
fake_dialog="$(dirname "$slot_reader")/fake_dialog"
[ -x "$fake_dialog" ] || fail "the stand-in dialog program $fake_dialog is not built"
ln -s "$fake_dialog" "$work/bin/zenity"
export PATH="$work/bin:$PATH" FAKE_DIALOG_LOG="$work/dialog.log"
unset XDG_CURRENT_DESKTOP

# Clicks at a point of the game's window: click X Y.
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
  sleep 0.2
}
# Replaces the text of the field under the point: retype X Y TEXT.
retype() {
  click "$1" "$2"
  xdotool key --delay 20 End
  for _ in $(seq 40); do xdotool key --delay 10 BackSpace; done
  xdotool type --delay 40 "$3"
  sleep 0.3
}

# The story page: the black bar over a lit band, the light panel in the corner.
is_week_editor() { bright 450 4 380 48 0 0.03 && bright 450 64 380 40 0.25 1 && bright 1040 600 200 80 0.6 1; }
# The template: the title picture (white text) in the middle and three
# pink track lines on the left.
is_template_week() {
  is_week_editor && bright 520 500 240 40 0.25 1 && bright 380 514 110 24 0 0.02 &&
    leans 100 555 200 90 r g 0.04 && leans 100 620 200 30 r g 0.04
}
# After the edits: the missing-file text across the middle, one track line,
# the short title "MY WEEK" (nothing left of x 1090 in the top bar).
is_edited_week() {
  is_week_editor && bright 380 514 110 24 0.06 1 && bright 100 590 220 50 0 0.03 && bright 995 12 90 30 0 0.02 &&
    bright 1150 12 110 30 0.05 1
}
# The song-list page: the tinted background with its panel and the bar of buttons.
is_song_list_page() { leans 20 20 300 200 b g 0.1 && bright 940 470 230 180 0.6 1 && darker 0 672 400 40 0 600 0.05; }
# Story mode: the black bar from y 0 to 56 over a lit band.
is_story() { bright 450 4 380 48 0 0.03 && bright 450 64 380 40 0.25 1; }
# Story mode on the new week: the short title "MY WEEK" in the top bar and
# one track line.
is_story_on_my_week() {
  is_story && bright 995 12 90 30 0 0.02 && bright 1150 12 110 30 0.05 1 && leans 100 548 200 30 r g 0.04 &&
    bright 100 590 220 50 0 0.03
}
# The song list on a song tinted (106, 113, 253): blue well above red.
is_song_list_on_saved_colour() { is_song_list && leans 20 100 300 200 b r 0.25; }

saved="$gamedir/mods/weeks/myweek.json"
seen_save
export FAKE_DIALOG_ANSWER="path:$saved"
start_game
to_main_menu
press_until 7 editor-menu is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu"
press_until Return template is_template_week 3 8 || fail "the week editor did not show the template week"

retype 1100 381 "Daybreak"
retype 1100 521 "My Week"
retype 1080 621 "myweek"
click 700 300
wait_screen edited is_edited_week 5 || fail "the typed songs, title and file name do not show"

click 640 660
wait_screen song-list-page is_song_list_page 8 || fail "Freeplay did not open the song-list page"
wait_log "[Daybreak,dad,[146,113,253]]" 5 || fail "the song-list page did not select Daybreak with dad's icon"
retype 990 576 "bf"
click 700 300
click 981 509
click 981 509
sleep 0.5
shot song-list-edited

click 640 695
wait_screen story-again is_edited_week 8 || fail "Story Mode did not come back with the edits"

click 760 660
for _ in $(seq 50); do [ -s "$saved" ] && break; sleep 0.2; done
[ -s "$saved" ] || fail "Save Week wrote nothing"
grep -q "myweek.json" "$work/dialog.log" || fail "the save dialog was not offered myweek.json: $(cat "$work/dialog.log")"
tr -d ' \t\n' <"$saved" >"$work/saved-flat"
for part in '"songs":[["Daybreak","bf",[106,113,253]]]' '"storyName":"MyWeek"' '"weekCharacters":["dad","bf","gf"]'; do
  grep -qF -- "$part" "$work/saved-flat" || fail "the saved week lacks $part: $(cat "$saved")"
done
grep -q $'^\t"songs"' "$saved" || fail "the saved week is not tab-indented"

press_until Escape editor-menu-again is_editor_menu 3 6 || fail "ESCAPE did not return to the editor menu"
press_until Escape main-menu is_main_menu 3 6 || fail "BACK did not return to the main menu"
sleep 1
press_until Return story is_story 3 8 || fail "the main menu's first item did not open story mode"
step Up my-week is_story_on_my_week 4 || fail "the story menu does not list the new week last"
tap Return
wait_log "Setting asset folder to " 10 || fail "ENTER on the new week did not start it"
grep -q "Cannot start week myweek" "$work/out.log" && fail "the new week could not start"
stop_cleanly "after starting the new week"

seen_save
start_game
to_main_menu
to_song_list is_song_list
step Up saved-colour is_song_list_on_saved_colour 4 || fail "the song list's last song is not over the saved colour"
stop_cleanly "on the song list"

# A second run: "Load Week" of the pack's week7 file.
export FAKE_DIALOG_ANSWER="path:$gamedir/assets/weeks/week7.json"
seen_save
start_game
to_main_menu
press_until 7 editor-menu-load is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu"
press_until Return template-again is_template_week 3 8 || fail "the week editor did not open on the template"
click 520 660
wait_log "Successfully loaded file: week7" 10 || fail "Load Week did not load week7"
# week7: its background and three track lines, and a long title.
is_week7() { is_week_editor && leans 100 620 200 30 r g 0.04 && bright 995 12 90 30 0.03 1; }
wait_screen week7 is_week7 5 || fail "the loaded week7 does not show"
stop_cleanly "after loading week7"
echo "screenshots in $shots"
