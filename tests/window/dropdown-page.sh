#!/usr/bin/env bash
# Drives a 30-entry drop-down list in a real window on a virtual X display
# with xdotool: a click on the header opens it, wheel steps scroll it, a
# click on a row chooses that entry (the callback and the state both hear
# its id, and the button the list covers does not), a click outside closes
# it, and once closed the button beneath takes clicks again.
set -euo pipefail
binary="$1"; gamedir="$2"
xgame_window_name="Drop-Down Page"
xgame_args=()
source "$(dirname "${BASH_SOURCE[0]}")/../program/lib/xgame.sh"

wait_log "\[dd\] ready" 60 || fail "the page never came up"
read -r _ _ _ size < <(grep -m1 "\[dd\] ready header" "$work/out.log")
header_w="${size%x*}"; header_h="${size#*x}"
[ "$header_w" -gt 0 ] && [ "$header_h" -gt 0 ] || fail "the header has no size ($size)"
# The list sits at (20, 20); its rows stack from the header's bottom, one
# header height each.
row_y() { echo $((20 + header_h * ($1 + 1) + header_h / 2)); }
mid_x=$((20 + header_w / 2))
sleep 0.5

shot closed
# Below the header the closed list shows the page's background.
bright 20 $((20 + header_h * 6)) "$header_w" 20 0 0.2 || fail "something shows under the closed list"

# Anywhere on the header's row opens the list (the mark is only its right end).
click_at $((20 + 10)) $((20 + header_h / 2))
wait_log "\[dd\] open" 5 || fail "a click on the header did not open the list"
sleep 0.3
shot open
bright 20 $((20 + header_h * 6)) "$header_w" 20 0.3 1 || fail "the open list shows no rows"

# Five wheel steps down: one entry a frame, to 5.
xdotool mousemove --window "$window" "$mid_x" "$(row_y 3)"
for _ in 1 2 3 4 5; do xdotool click 5; sleep 0.15; done
wait_log "\[dd\] scroll 5$" 5 || fail "five wheel steps did not scroll the list to entry 5"
shot scrolled

# The third visible row is entry 7, over the button "Beneath" (at 20..100, 80..100).
click_at "$mid_x" "$(row_y 2)"
wait_log "\[dd\] callback 7$" 5 || fail "choosing the third visible row did not reach the callback with 7"
wait_log "\[dd\] click_dropdown 7$" 5 || fail "the state did not hear click_dropdown with 7"
wait_log "\[dd\] closed" 5 || fail "choosing an entry did not close the list"
logged "\[dd\] beneath pressed" && fail "the button under the open list took the click"
shot chosen

# Open again, then a click far outside closes it and chooses nothing.
click_at "$mid_x" $((20 + header_h / 2))
wait_log "\[dd\] open" 5 || fail "the list did not open again"
opened=$(grep -c "\[dd\] open" "$work/out.log")
[ "$opened" -eq 2 ] || fail "the list opened $opened times"
click_at 400 280
for _ in $(seq 20); do [ "$(grep -c "\[dd\] closed" "$work/out.log")" -ge 2 ] && break; sleep 0.25; done
[ "$(grep -c "\[dd\] closed" "$work/out.log")" -ge 2 ] || fail "a click outside did not close the list"
[ "$(grep -c "\[dd\] callback" "$work/out.log")" -eq 1 ] || fail "a click outside chose an entry"

# Closed, the button beneath takes its click.
click_at $((20 + 20)) $((20 + 60 + 8))
wait_log "\[dd\] beneath pressed" 5 || fail "the button beneath did not take a click once the list was closed"

stop_cleanly
echo "drop-down page walk passed; shots in $shots"
