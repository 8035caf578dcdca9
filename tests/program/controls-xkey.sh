#!/usr/bin/env bash
# Runs the real binary in a window on a virtual X display, presses Enter and
# the left arrow with xdotool and expects player 1's actions to fire: Enter is
# bound to both "accept" and "pause", Left to the menu and note lanes.
set -euo pipefail
binary="$1"; gamedir="$2"
work="$(mktemp -d)"
xpid=""; gpid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy
# System libraries (D-Bus, the GL driver) keep allocations until exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

cd "$gamedir"
"$binary" --save-root="$work/saves" --trace-input >"$work/out.log" 2>&1 &
gpid=$!

window=""
for _ in $(seq 100); do
  window="$(xdotool search --name "Ashenmoor Lullcrest" 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then echo "no window appeared"; cat "$work/out.log"; exit 1; fi

# No window manager under Xvfb: focus the window before sending keys.
xdotool windowfocus --sync "$window" 2>/dev/null || true
# Hold each key until its press has reached the action, then let it go and wait
# for the release: a press and release that both land before the same frame
# would leave no frame in which the key reads just pressed (a loaded machine
# can take longer than any fixed hold between two frames).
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

kill -TERM "$gpid"
status=0
wait "$gpid" || status=$?
gpid=""
[ "$ok" -eq 0 ] || { echo "a key press never reached its action"; cat "$work/out.log"; exit 1; }
for line in "action accept" "action pause" "action ui_left-press" "action note_left-press" "action ui_left-release"; do
  grep -qF "[engine] $line" "$work/out.log" || { echo "missing: $line"; cat "$work/out.log"; exit 1; }
done
# Enter is not a direction and Left is not a command.
if grep -qE "\[engine\] action (back|reset|ui_up|ui_down|ui_right)" "$work/out.log"; then
  echo "an unbound action fired"; cat "$work/out.log"; exit 1
fi
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$work/out.log"; exit 1; }
