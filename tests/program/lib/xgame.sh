# Shared set-up for whole-program tests that drive the real binary in a window
# on a virtual X display. Source it after setting `binary` and `gamedir`; it
# provides $work (a scratch folder removed at exit), starts Xvfb and the game
# (output in $work/out.log), and sets $window to the game's window.
# stop_game ends the game with SIGTERM (a quit request) and sets $status.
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
# No window manager under Xvfb: focus the window before sending input.
xdotool windowfocus --sync "$window" 2>/dev/null || true

stop_game() {
  kill -TERM "$gpid"
  status=0
  wait "$gpid" || status=$?
  gpid=""
}

# Fails with the game's output.
fail() { echo "$1"; cat "$work/out.log"; exit 1; }
