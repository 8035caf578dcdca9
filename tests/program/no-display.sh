#!/usr/bin/env bash
# Without a screen to show the window on, and without --headless, the game
# says so in one line and exits with a non-zero status at once, whether the
# screenless video driver was asked for or chosen by SDL for want of a display.
set -uo pipefail
binary="$1"; gamedir="$2"
saves="$(mktemp -d)"
trap 'rm -rf "$saves"' EXIT
cd "$gamedir"
fail=0
run() {
  local name="$1"; shift
  local err status=0
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" timeout 60 "$binary" --save-root="$saves" 2>&1 >/dev/null) ||
    status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "$name: exit status $status (expected a failure at once)"; fail=1
  fi
  if [ "$(printf '%s\n' "$err" | grep -c -i "display")" -ne 1 ]; then
    echo "$name: expected one line about the display, stderr was:"; printf '%s\n' "$err"; fail=1
  fi
}
run "offscreen driver" SDL_VIDEODRIVER=offscreen
run "no display at all"
exit "$fail"
