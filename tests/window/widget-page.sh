#!/usr/bin/env bash
# Drives the widget page in a real window on a virtual X display with
# xdotool: ticks a box, types into the field, holds BACKSPACE, steps the
# stepper and switches tabs; then saves through the in-game file prompt
# (ENTER writes, ESCAPE cancels). Checks the traced events and captured
# windows.
set -euo pipefail
binary="$1"; gamedir="$2"
xgame_window_name="Widget Page"
xgame_args=(--file-dialog=prompt)
source "$(dirname "${BASH_SOURCE[0]}")/../program/lib/xgame.sh"

wait_log "\[page\] ready" 60 || fail "the page never came up"
sleep 0.5

# Page content starts at (10, 30): the field at (20, 40), the stepper at
# (20, 70) (plus its last button at 92..110), the unticked box at (160, 100).
click_at 166 106
wait_log "\[page\] click_check_box unticked true" 5 || fail "the check box click did not arrive"

# Into the field, right of its text: the caret goes to the end.
click_at 160 46
xdotool type --delay 80 "xy"
wait_log "\[page\] change_input_text field Caretxy$" 5 || fail "typing did not reach the field"

# Held BACKSPACE: auto-repeat keeps deleting.
xdotool keydown BackSpace
sleep 1.5
xdotool keyup BackSpace
sleep 0.3
deletes=$(grep -c "\[page\] change_input_text field" "$work/out.log" || true)
[ "$deletes" -ge 5 ] || fail "holding BACKSPACE deleted only once ($deletes edits in all)"

# "+" of the stepper.
click_at 101 79
wait_log "\[page\] change_numeric_stepper stepper 1$" 5 || fail "the stepper's + did not step"

shot page-one
# The other tab shows its magenta block (at 310..370, 130..160).
read -r r g b <<<"$(pixel 340 145)"
[ "$r" -gt 200 ] && [ "$b" -gt 200 ] && [ "$g" -lt 60 ] && fail "the second page shows under the first tab"
click_at 350 20
wait_log "\[page\] tab Other" 5 || fail "the tab click did not switch pages"
sleep 0.3
shot page-two
read -r r g b <<<"$(pixel 340 145)"
{ [ "$r" -gt 200 ] && [ "$b" -gt 200 ] && [ "$g" -lt 60 ]; } || fail "the second page does not show ($r $g $b)"

# The save prompt: it covers the page (shaded) and takes the keyboard.
read -r before _ _ <<<"$(pixel 100 250)"
click_at 430 302
sleep 0.5
shot prompt
read -r after _ _ <<<"$(pixel 100 250)"
[ "$after" -lt "$before" ] || fail "the file prompt did not appear ($before -> $after)"
xdotool key --delay 5 --repeat 300 BackSpace
xdotool type --delay 20 "$work/page.json"
sleep 0.3
shot prompt-typed
xdotool key Return
wait_log "\[page\] file complete" 10 || fail "ENTER in the prompt did not save"
[ "$(cat "$work/page.json")" = "saved from the page" ] || fail "the saved file does not hold the text"
grep -q "\[page\] state saw ENTER" "$work/out.log" && fail "the state saw the ENTER that confirmed the prompt"
click_at 430 302
sleep 0.5
xdotool key Escape
wait_log "\[page\] file cancel" 10 || fail "ESCAPE did not cancel the prompt"

stop_cleanly
echo "widget page walk passed; shots in $shots"
