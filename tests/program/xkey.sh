#!/usr/bin/env bash
# Runs the real binary in a window on a virtual X display, sends it a real key
# press with xdotool and expects the keyboard to have seen it.
set -euo pipefail
binary="$1"; gamedir="$2"
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"
for _ in $(seq 50); do
  xdotool key Left
  grep -q "key up 37" "$work/out.log" && break
  sleep 0.2
done

# SIGTERM becomes a quit request: the game must end cleanly.
stop_game
grep -q "\[engine\] key down 37" "$work/out.log" || fail "the key press never arrived"
grep -q "\[engine\] key up 37" "$work/out.log" || fail "the key release never arrived"
[ "$status" -eq 0 ] || fail "exit status $status"
