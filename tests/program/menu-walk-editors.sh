#!/usr/bin/env bash
# The walk through the editor menu: the real binary on Xvfb over a copy of
# the game folder with two mod folders, real key presses, screenshots polled
# for the look of each screen (kept for a person to look at).
#   The editor key 7 on the main menu opens the editor menu on "Week Editor"
#   with the no-folder line; RIGHT shows each mod folder's line in turn and a
#   third RIGHT the no-folder line again; ENTER opens the week editor with the
#   menu music silenced, and its BACK returns to the editor menu with the menu
#   music playing again; UP selects "Chart Editor" and ENTER opens it on its
#   grid, the music silenced once more; the chart editor's BACKSPACE returns
#   to the editor menu with the menu music, BACK leads on to the main menu,
#   where the editor key opens the editor menu again and its BACK returns to
#   the main menu.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

copy_game_folder
mkdir -p "$gamedir/mods/alpha" "$gamedir/mods/Beta"

# A screen the editor menu opens (not built yet): the tinted purple background.
is_stand_in() { leans 20 300 200 200 b r 0.1 && bright 20 300 200 200 0.1 0.6; }
# The week editor: the story menu's black bar over a lit band, and its light
# panel in the bottom-right corner.
is_week_editor() { bright 450 4 380 48 0 0.03 && bright 450 64 380 40 0.25 1 && bright 1040 600 200 80 0.6 1; }
# The chart editor: its light grid on the dark background.
is_chart_editor() { bright 300 420 300 200 0.75 1 && bright 20 300 200 200 0 0.25; }

# The folder line: the strip at the foot of the screen, kept as an image to
# compare with later ones: keep_line NAME.
keep_line() { convert "$last_shot" -crop 1280x42+0+678 +repage "$work/line-$1.png"; }
# Pixels of the current line that differ from a kept one: line_change NAME.
line_change() {
  convert "$last_shot" -crop 1280x42+0+678 +repage "$work/line-now.png"
  compare -metric AE -fuzz 10% "$work/line-$1.png" "$work/line-now.png" null: 2>&1 | awk '{ print int($1) }' || true
}
line_is_not() { [ "$(line_change "$1")" -gt 200 ]; }
line_is() { [ "$(line_change "$1")" -lt 40 ]; }
line_shows_alpha() { is_editor_menu_first_row && line_is_not none; }
line_shows_beta() { is_editor_menu_first_row && line_is_not none && line_is_not alpha; }
line_shows_none() { is_editor_menu_first_row && line_is none; }

# How often the game has logged a line: times TEXT.
times() { grep -cF -- "$1" "$work/out.log" || true; }
wait_times() {
  local deadline=$(($(date +%s) + $3))
  while [ "$(date +%s)" -le "$deadline" ]; do
    [ "$(times "$1")" -ge "$2" ] && return 0
    sleep 0.3
  done
  return 1
}
silenced="[engine] music freakyMenu volume 0.00 playing"
restarted="[engine] music freakyMenu volume 1.00 playing"

seen_save
start_game
to_main_menu

press_until 7 editor-menu is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu on Week Editor"
wait_screen editor-menu-settled is_editor_menu_first_row 5 || fail "the editor menu did not settle"
keep_line none

step Right folder-alpha line_shows_alpha 4 || fail "RIGHT did not show the first mod folder"
keep_line alpha
step Right folder-beta line_shows_beta 4 || fail "RIGHT did not show the second mod folder"
step Right folder-none line_shows_none 4 || fail "a third RIGHT did not return to the no-folder line"

press_until Return week-editor is_week_editor 3 6 || fail "ENTER on Week Editor opened nothing"
wait_times "$silenced" 1 5 || fail "opening an editor did not silence the menu music"
press_until Escape back-to-editor-menu is_editor_menu_first_row 3 6 || fail "BACK from the week editor did not return"
wait_times "$restarted" 1 5 || fail "the way back did not start the menu music again"

step Up chart-selected is_editor_menu_last_row 4 || fail "UP on the first row did not select Chart Editor"
press_until Return chart-editor is_chart_editor 3 6 || fail "ENTER on Chart Editor opened nothing"
wait_times "$silenced" 2 5 || fail "opening the chart editor did not silence the menu music"

press_until BackSpace editor-menu-from-chart is_editor_menu 3 6 || fail "BACKSPACE from the chart editor did not return"
wait_times "$restarted" 2 5 || fail "the way back from the chart editor did not start the menu music again"
press_until Escape main-menu-again is_main_menu 3 6 || fail "BACK from the editor menu did not return to the main menu"
press_until 7 editor-menu-again is_editor_menu 3 6 || fail "the editor key did not open the editor menu again"
press_until Escape back-to-main-menu is_main_menu 3 6 || fail "BACK from the editor menu did not return to the main menu"

stop_cleanly
echo "screenshots in $shots"
