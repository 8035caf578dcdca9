#!/usr/bin/env bash
# Runs the real binary in a window on a virtual X display, presses Enter and
# the left arrow with xdotool and expects player 1's actions to fire: Enter is
# bound to both "accept" and "pause", Left to the menu and note lanes.
set -euo pipefail
binary="$1"; gamedir="$2"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"
# A save that has answered the flashing-lights warning: the title's own
# controls are under test, not the warning's.
write_slot tamble '{"flashing": true}'
start_game
# Hold each key until its press has reached the action, then let it go and wait
# for the release; a press sent before the window took the focus is retried.
wait_for() {
  local line="$1"
  for _ in $(seq 30); do
    grep -qF "$line" "$work/out.log" && return 0
    sleep 0.1
  done
  return 1
}
press() {
  local key="$1" pressed="$2" released="$3"
  for _ in $(seq 10); do
    xdotool keydown "$key"
    if wait_for "$pressed"; then
      xdotool keyup "$key"
      wait_for "$released" && return 0
      return 1
    fi
    xdotool keyup "$key"
  done
  return 1
}
ok=0
press Return "[engine] action pause" "[engine] key up 13" &&
  press Left "[engine] action ui_left-press" "[engine] action ui_left-release" || ok=1

stop_game
[ "$ok" -eq 0 ] || fail "a key press never reached its action"
for line in "action accept" "action pause" "action ui_left-press" "action note_left-press" "action ui_left-release"; do
  grep -qF "[engine] $line" "$work/out.log" || fail "missing: $line"
done
# Enter is not a direction and Left is not a command.
if grep -qE "\[engine\] action (back|reset|ui_up|ui_down|ui_right)" "$work/out.log"; then
  fail "an unbound action fired"
fi
[ "$status" -eq 0 ] || fail "exit status $status"
