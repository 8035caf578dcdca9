#!/usr/bin/env bash
# Runs the real binary in a window on a virtual X display, sends it a real key
# press with xdotool and expects the keyboard to have seen it.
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

xdotool windowfocus --sync "$window" 2>/dev/null || true
for _ in $(seq 50); do
  xdotool key Left
  grep -q "key up 37" "$work/out.log" && break
  sleep 0.2
done

# SIGTERM becomes a quit request: the game must end cleanly.
kill -TERM "$gpid"
status=0
wait "$gpid" || status=$?
gpid=""
grep -q "\[engine\] key down 37" "$work/out.log" || { echo "the key press never arrived"; cat "$work/out.log"; exit 1; }
grep -q "\[engine\] key up 37" "$work/out.log" || { echo "the key release never arrived"; cat "$work/out.log"; exit 1; }
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$work/out.log"; exit 1; }
