#!/usr/bin/env bash
# Drives the widget page in a real window on a virtual X display with
# xdotool: ticks a box, types into the field, holds BACKSPACE, steps the
# stepper and switches tabs; then saves through the in-game file prompt
# (ENTER writes, ESCAPE cancels). Checks the traced events and captured
# windows.
set -euo pipefail
program="$1"; gamedir="$2"
work="$(mktemp -d)"
shots="$PWD/program-output/widget-page"
xpid=""; gpid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$1"; cat "$work/out.log"; exit 1; }

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
# The windowed program opens the desktop libraries (D-Bus, the X and GL drivers), which keep allocations
# until exit; leak checking of the widgets themselves is done by the engine tests.
export DISPLAY=":$(cat "$work/display")" SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

(cd "$gamedir" && exec "$program" --save-root="$work/saves" --file-dialog=prompt >"$work/out.log" 2>&1) &
gpid=$!
window=""
for _ in $(seq 600); do
  window="$(xdotool search --name "Widget Page" 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true

wait_log() {  # wait_log PATTERN SECONDS
  local deadline=$(($(date +%s) + $2))
  while [ "$(date +%s)" -le "$deadline" ]; do
    grep -qE -- "$1" "$work/out.log" && return 0
    kill -0 "$gpid" 2>/dev/null || fail "the program ended while waiting for $1"
    sleep 0.1
  done
  return 1
}
# Clicks at game pixels of the page (the window shows the game 1:1).
click_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.1
}
shot() {
  mkdir -p "$shots"
  last_shot="$shots/$1.png"
  timeout 10 import -window "$window" "$last_shot" 2>/dev/null
}
# The colour of one pixel of the last shot as "R G B" (0..255).
pixel() {
  convert "$last_shot" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}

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

kill -TERM "$gpid"
status=0
wait "$gpid" || status=$?
gpid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "widget page walk passed; shots in $shots"
