#!/usr/bin/env bash
# The chart editor's Section tab in the real binary on Xvfb: the copy of the
# game folder holds the walk's chart in place of Tutorial's normal chart (a
# player's first section with notes in lanes 0, 1 and 5, an empty opponent's
# second section); the song list opens on Tutorial, ENTER plays it and the
# chart key (7) opens the editor on it. In the Section tab "Copy Section", D
# (the next section) and "Paste Section" put the first section's notes into
# the second, "Mirror Notes" mirrors them within each side (0 and 3, 1 and 2,
# 5 and 6), and ticking "Must hit section" makes the second section the
# player's, which swaps the heads. Screenshots are kept for a person to look at.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

use_walk_chart chart-section

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
# Whether a lane's column of the grid shows a note of a colour anywhere from
# the grid's top down: lane_shows LANE CHANNEL OTHER holds when some pixel's
# CHANNEL exceeds its OTHER by 0.35 (the grid and the idle receptors are grey).
# The columns are 40 pixels wide, the first lane's 40 pixels right of the
# grid's left edge at x 279.5.
lane_shows() {
  local x=$((325 + 40 * $1)) lean
  lean="$(convert "$last_shot" -crop "30x400+$x+300" +repage -fx "$2-$3" -format '%[fx:maxima]' info: 2>/dev/null)"
  above "$lean" 0.35
}
# Lane colours: 0 and 4 purple, 1 and 5 cyan, 2 and 6 green, 3 and 7 red.
lane_lit() {
  case $(($1 % 4)) in
    0) lane_shows "$1" r g ;;
    1) lane_shows "$1" b r ;;
    2) lane_shows "$1" g r ;;
    3) lane_shows "$1" r b ;;
  esac
}
# Every lane lit or dark as listed: lanes_are LIT-LANES (e.g. "0 1 5").
lanes_are() {
  local lane
  for lane in 0 1 2 3 4 5 6 7; do
    if [[ " $1 " == *" $lane "* ]]; then
      lane_lit "$lane" || { echo "lane $lane shows no note"; return 1; }
    else
      ! lane_lit "$lane" || { echo "lane $lane shows a note"; return 1; }
    fi
  done
}
# The first light row of the grid's event column (the camera follows the
# strum line, so the grid can sit lower after a move).
grid_top() {
  convert "$last_shot" -crop 1x720+300+0 +repage -colorspace Gray -depth 8 txt:- 2>/dev/null |
    awk -F'[,:() ]+' 'NR > 1 && $2 > 150 && $3 > 180 { print $2; exit }'
}
# The heads stand 48 pixels above the grid, the left one over lanes 2-3 and
# the right one over lanes 6-7: the player's shows a red cap, the opponent's
# leans to purple.
heads_are() {
  local top y
  top="$(grid_top)"; [ -n "$top" ] || { echo "no grid found"; return 1; }
  y=$((top - 42))
  if [ "$1" = player-left ]; then
    leans 390 "$y" 30 28 r b 0.15 && leans 548 "$y" 30 28 b g 0.05
  else
    leans 390 "$y" 30 28 b g 0.05 && leans 548 "$y" 30 28 r b 0.15
  fi
}

# The Section tab (second of five 60-pixel tabs from x 660) and its widgets.
section_tab() { click_at 750 35; }
copy_section() { click_at 709 205; }
paste_section() { click_at 709 235; }
mirror_notes() { click_at 709 405; }
must_hit_box() { click_at 678 83; }

open_chart_editor_on_tutorial
section_tab
sleep 0.5
shot section-tab
lanes_are "0 1 5" || fail "the first section does not show its notes in lanes 0, 1 and 5"
heads_are player-left || fail "the first section, the player's, does not show the player's head on the left"

copy_section
tap d
sleep 1
shot next-section
lanes_are "" || fail "D did not show the empty second section"
heads_are opponent-left || fail "the second section, the opponent's, does not show the opponent's head on the left"

paste_section
sleep 0.5
shot pasted
lanes_are "0 1 5" || fail "Paste Section did not put the copied notes into the second section"

mirror_notes
sleep 0.5
shot mirrored
lanes_are "3 2 6" || fail "Mirror Notes did not mirror the notes to lanes 3, 2 and 6"

must_hit_box
sleep 0.5
shot must-hit
heads_are player-left || fail "ticking Must hit section did not swap the heads"
lanes_are "3 2 6" || fail "ticking Must hit section changed the notes' lanes"

stop_cleanly
no_faults_logged
echo "screenshots in $shots"
