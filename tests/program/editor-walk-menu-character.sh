#!/usr/bin/env bash
# The walk through the menu character editor: the real binary on Xvfb over a
# copy of the game folder, real key presses and mouse clicks, the save and
# open dialogs answered by the stand-in dialog program installed as "zenity"
# (the game runs with --file-dialog=zenity), screenshots polled for the look
# of each screen (kept for a person to look at).
#   First, without a menu-character file in "mods/", the story menu's week 1
#   is taken as the reference: the opponent where the pack's file puts it.
#   Then the editor menu's "Menu Character Editor" shows the yellow band, the
#   new record in the left slot at full strength, bf and gf dimmed, and no
#   confirm field. RIGHT three times moves the left slot 3 px right and
#   changes the offset text; "Flip X" mirrors it (the microphone changes
#   hands); two clicks on the scale stepper's "-" draw it at 0.9. "Boyfriend"
#   rebuilds the middle slot from the record and shows the confirm field;
#   "Opponent" chooses the left slot again and hides it. "Save Character"
#   proposes "dad.json" and writes the record to the mod folder's
#   "images/menucharacters/dad.json". "Load Character" of the pack's bf.json
#   with the boyfriend slot chosen shows bf at full strength in the middle,
#   and SPACE plays its confirm pose and then its idle. Back in the story
#   menu, week 1's opponent comes from the saved file: mirrored, at 0.9, and
#   43 px right of the reference (the pack's file places the drawing at
#   [40, 40], the saved record at [-3, 0]).
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

fake_dialog="$(dirname "$slot_reader")/fake_dialog"
[ -x "$fake_dialog" ] || fail "the stand-in dialog program is not built: $fake_dialog"
copy_game_folder
saved="$gamedir/mods/images/menucharacters/dad.json"
rm -f "$saved"
mkdir -p "$(dirname "$saved")"

# The dialogs: "zenity" first on PATH, answering what $work/dialog-answer
# holds, its arguments kept in $work/dialog.log.
mkdir -p "$work/bin"
cat >"$work/bin/zenity" <<EOF
#!/bin/sh
FAKE_DIALOG_ANSWER="\$(cat "$work/dialog-answer")" FAKE_DIALOG_LOG="$work/dialog.log" exec "$fake_dialog" "\$@"
EOF
chmod +x "$work/bin/zenity"
export PATH="$work/bin:$PATH"
answer() { printf '%s' "$1" >"$work/dialog-answer"; rm -f "$work/dialog.log"; }
answer "1"
# The game with its dialogs on zenity.
cat >"$work/bin/game" <<EOF
#!/bin/sh
exec "$binary" --file-dialog=zenity "\$@"
EOF
chmod +x "$work/bin/game"
binary="$work/bin/game"

# The pixels of a box of the last shot that are not the band's or the story
# background's yellow (the characters drawn over it), white in $work/mask.png:
# mask X Y W H.
mask() {
  convert "$last_shot" -crop "$3x$4+$1+$2" +repage -colorspace HSL -separate \
    \( -clone 0 -threshold 7% \) \( -clone 0 -threshold 19% -negate \) \( -clone 1 -threshold 25% \) -delete 0-2 \
    -background white -compose multiply -flatten -negate -colorspace Gray "$work/mask.png"
}
# Per column of the mask, the share of its pixels drawn: "column share" lines.
column_shares() {
  convert "$work/mask.png" -scale "$(identify -format %w "$work/mask.png")x1!" -depth 16 txt:- |
    awk -F'[,:( ]+' 'NR > 1 { print $1, $3 / 65535 }'
}
# The left slot's drawing (its box on the band, clear of the middle slot):
# left_slot prints its horizontal centre of mass (screen x) and the width of
# its head (the widest of the 90 rows below the top of the drawing).
left_slot() {
  mask 160 60 365 380
  local centre top width
  centre="$(column_shares | awk '{ s += $2; m += ($1 + 160) * $2 } END { printf "%.2f\n", (s > 0 ? m / s : 0) }')"
  top="$(convert "$work/mask.png" -scale '1x380!' -depth 16 txt:- |
    awk -F'[,:( ]+' 'NR > 1 && $3 / 65535 > 0.1 { print $2; exit }')"
  width=0
  if [ -n "$top" ]; then
    width="$(convert "$work/mask.png" -crop "365x90+0+$top" +repage -scale '365x1!' -depth 16 txt:- |
      awk -F'[,:( ]+' 'NR > 1 && $3 / 65535 > 0.05 { if (first == "") first = $1; last = $1 }
        END { print (first == "" ? 0 : last - first + 1) }')"
  fi
  echo "$centre $width"
}
# How much is drawn in the middle slot's box.
middle_slot_area() {
  mask 540 100 330 340
  column_shares | awk '{ s += $2 } END { printf "%d\n", s * 340 }'
}
# How much is drawn in a strip above bf's head (its confirm pose raises the arms there).
above_head() {
  mask 560 100 290 60
  column_shares | awk '{ s += $2 } END { printf "%d\n", s * 60 }'
}
# Which hand holds the microphone (its grey, the only grey of the drawing):
# mic_side prints "left" or "right" for the left slot's box.
mic_side() {
  convert "$last_shot" -crop 365x340+160+100 +repage -colorspace HSL -separate \
    \( -clone 1 -threshold 15% -negate \) \( -clone 2 -threshold 35% \) \( -clone 2 -threshold 75% -negate \) \
    -delete 0-2 -background white -compose multiply -flatten -colorspace Gray -scale '2x1!' -depth 16 txt:- | awk -F'[,:( ]+' 'NR > 1 { v[$1] = $3 } END { print (v[0] > v[1] ? "left" : "right") }'
}
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }
difference() { awk -v a="$1" -v b="$2" 'BEGIN { print a - b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > 0 ? a / b : 0) }'; }

click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
  sleep 0.3
}
# The left slot's drawing measured on screenshots a little apart until two in
# a row agree (the idle loop swings the arms and bobs): settle NAME sets
# $centre and $head (see left_slot).
settle() {
  local previous="" now=""
  for _ in $(seq 8); do
    shot "$1" || continue
    now="$(left_slot)"
    if [ -n "$previous" ] && within "$(difference "${now% *}" "${previous% *}")" -0.6 0.6 &&
      within "$(difference "${now#* }" "${previous#* }")" -3 3; then
      break
    fi
    previous="$now"
    sleep 0.3
  done
  centre="${now% *}"
  head="${now#* }"
}

# Story mode on a week with its stage background and characters.
is_story() { bright 450 4 380 48 0 0.03 && bright 450 64 380 40 0.25 1; }
# Week 1: the stage background's yellow at the top right, the opponent's
# purple shirt on the left (the tutorial before it has no opponent, week 2
# after it a purple background).
has_opponent() { is_story && leans 1200 70 60 40 r b 0.2 && leans 280 240 90 80 b g 0.1; }
open_week1() {
  to_main_menu
  sleep 1
  press_until Return story is_story 3 8 || fail "the main menu's first item did not open story mode"
  sleep 1
  step Down week1 has_opponent 6 || fail "DOWN did not show week 1 with its opponent"
  sleep 1
}

# The editor: the band at the top right, the offset text's place at the top
# left, the confirm field's place in the "Character" panel.
is_editor() { bright 1200 70 60 40 0.6 1 && leans 1200 70 60 40 r b 0.3 && bright 600 10 300 36 0 0.05; }
confirm_hidden() { bright 950 580 130 32 0.88 1; }
confirm_shown() { bright 950 580 130 32 0 0.86; }
opening_look() {
  is_editor && confirm_hidden && [ "$(left_slot | awk '{ print $2 }')" -gt 100 ] && [ "$(middle_slot_area)" -lt 20000 ]
}
keep_offset_text() { convert "$last_shot" -crop 160x44+10+6 +repage "$work/offset-$1.png"; }
offset_text_changed() {
  convert "$last_shot" -crop 160x44+10+6 +repage "$work/offset-now.png"
  [ "$(compare -metric AE -fuzz 10% "$work/offset-$1.png" "$work/offset-now.png" null: 2>&1 | awk '{ print int($1) }' || true)" -gt 40 ]
}

# The reference: week 1 drawn from the pack's file alone.
seen_save
start_game
open_week1
settle story-reference
reference_centre="$centre"; reference_head="$head"
reference_mic="$(mic_side)"
[ "$reference_mic" = left ] || fail "the pack's opponent holds the microphone in its $reference_mic hand"
press_until Escape main-menu-after-reference is_main_menu 3 6 || fail "BACK from story mode did not return to the main menu"
sleep 1
press_until 7 editor-menu is_editor_menu_first_row 3 6 || fail "the editor key did not open the editor menu"
sleep 1
press Down
sleep 0.5
press_until Return menu-character-editor is_editor 3 8 || fail "ENTER on Menu Character Editor did not open the editor"
wait_screen opening opening_look 8 || fail "the editor does not open on the record in the left slot with bf and gf dimmed"
keep_offset_text zero
settle opened
opened_centre="$centre"; opened_head="$head"

for _ in 1 2 3; do xdotool key Right; sleep 0.2; done
settle moved
within "$(difference "$centre" "$opened_centre")" 2 4 ||
  fail "RIGHT three times moved the left slot from $opened_centre to $centre, not 3 px right"
offset_text_changed zero || fail "the offset text did not change with RIGHT"

click 957 637  # "Flip X"
is_mirrored() { [ "$(mic_side)" = right ]; }
wait_screen flipped is_mirrored 4 || fail "Flip X did not mirror the left slot"

click 1141 539  # the scale stepper's "-", twice
click 1141 539
settle smaller
within "$(ratio "$head" "$opened_head")" 0.86 0.94 ||
  fail "two clicks on - drew the head $head px wide after $opened_head, not at 0.9"

click 117 578  # "Boyfriend"
middle_rebuilt() { [ "$(middle_slot_area)" -gt 30000 ] && confirm_shown; }
wait_screen boyfriend middle_rebuilt 4 ||
  fail "Boyfriend did not rebuild the middle slot from the record with the confirm field shown"
click 117 538  # "Opponent"
wait_screen opponent confirm_hidden 4 || fail "Opponent did not hide the confirm field"

answer "path:$saved"
click 700 490  # "Save Character"
for _ in $(seq 50); do [ -s "$saved" ] && break; sleep 0.2; done
[ -s "$saved" ] || fail "Save Character wrote nothing to $saved"
grep -q -- "--filename=.*/dad.json$" "$work/dialog.log" || fail "the save dialog did not propose dad.json: $(cat "$work/dialog.log")"
grep -q '"flipX": true' "$saved" && grep -q '"scale": 0.9' "$saved" && grep -q '"image": "Menu_Dad"' "$saved" ||
  fail "the saved record is not the edited one: $(cat "$saved")"
tr -d ' \t\n' <"$saved" | grep -q '"position":\[-3,0\]' || fail "the saved position is not [-3, 0]: $(cat "$saved")"

click 117 578  # "Boyfriend", then the pack's bf file
answer "path:$gamedir/assets/images/menucharacters/bf.json"
click 580 490  # "Load Character"
wait_log "Successfully loaded file: bf" 10 || fail "Load Character did not load the pack's bf.json"
sleep 0.5
shot loaded-bf
idle_above="$(above_head)"
arms_up() { [ "$(above_head)" -gt $((idle_above + 300)) ]; }
arms_down() { [ "$(above_head)" -lt $((idle_above + 150)) ]; }
# The pose lasts a quarter of a second: SPACE again and again (each press
# starts it anew) keeps it on screen for the screenshots.
xdotool key --repeat 40 --delay 100 space &
spaces=$!
wait_screen confirm-pose arms_up 5 || fail "SPACE did not play bf's confirm pose"
wait "$spaces" || true
wait_screen idle-again arms_down 4 || fail "bf did not return to its idle after the confirm pose"

press_until Escape back-to-editor-menu is_editor_menu 3 6 || fail "ESCAPE did not return to the editor menu"
press_until Escape main-menu is_main_menu 3 6 || fail "BACK from the editor menu did not return to the main menu"
sleep 1
press_until Return story-again is_story 3 8 || fail "the main menu's first item did not open story mode again"
# Story mode opens again on the week shown last.
wait_screen week1-modded has_opponent 6 || fail "story mode did not open on week 1 again"
sleep 1
settle story-modded
[ "$(mic_side)" = right ] || fail "week 1's opponent is not mirrored by the saved file"
within "$(ratio "$head" "$reference_head")" 0.86 0.94 ||
  fail "week 1's opponent's head is $head px wide against $reference_head, not at 0.9"
within "$(difference "$centre" "$reference_centre")" 40 46 ||
  fail "week 1's opponent stands at $centre against $reference_centre, not 43 px right"
stop_cleanly
echo "screenshots in $shots"
