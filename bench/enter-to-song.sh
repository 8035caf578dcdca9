#!/usr/bin/env bash
# ENTER on the song list to the first frame of the song, in the real binary:
# the game on Xvfb (GL through the system's driver), its save folder in a
# temporary folder, real key presses. Tutorial is started RUNS times (ESCAPE
# back to the list between runs, pausing first); the game traces the moment
# each new state's first frame is presented (ASHENMOOR_TRACE_FRAMES), beside
# the moment ENTER went down on the same monotonic clock. The 0.6 s wipe out of
# the song list is part of every figure; the line also gives the time from the
# wipe's end (the switch) to that frame.
# Usage: bench/enter-to-song.sh <game binary> <game folder> [RUNS]
# Measured 2027-01-01 (RelWithDebInfo, llvmpipe, machine loaded to 60-75),
# ENTER to the first song frame, tutorial: 1.3-2.0 s before pictures decoded
# ahead; 1167-1412 ms with ASHENMOOR_DECODE_THREADS=0, 913-1318 ms with the
# threads (313-718 ms after the wipe).
set -euo pipefail
binary="$(realpath "$1")"; gamedir="$(realpath "$2")"; runs="${3:-5}"
here="$(dirname "$(realpath "${BASH_SOURCE[0]}")")"
export ASHENMOOR_TRACE_FRAMES=1
scratch="$(mktemp -d)"
cd "$scratch"
xgame_defer_start=1
source "$here/../tests/program/lib/xgame.sh"

now_ms() { python3 -c 'import time; print("%.1f" % (time.monotonic() * 1000))'; }
frames() { grep -c "first frame of a new state presented" "$work/out.log" || true; }
last_frame_ms() { grep "first frame of a new state presented" "$work/out.log" | tail -n1 | sed 's/.* at \([0-9.]*\) ms.*/\1/'; }
is_play_screen() { bright 100 60 430 90 0.2 1; }

seen_save
start_game
to_main_menu
to_song_list is_song_list
for run in $(seq "$runs"); do
  sleep 1.5
  seen="$(frames)"
  pressed="$(now_ms)"
  xdotool keydown Return
  sleep 0.12
  xdotool keyup Return
  deadline=$(($(date +%s) + 20))
  while [ "$(frames)" -le "$seen" ]; do
    [ "$(date +%s)" -le "$deadline" ] || fail "no song frame within 20 s of ENTER"
    sleep 0.02
  done
  shown="$(last_frame_ms)"
  awk -v a="$pressed" -v b="$shown" -v r="$run" \
    'BEGIN { printf "run %d: ENTER to the first song frame %.0f ms (%.0f ms after the 0.6 s wipe)\n", r, b - a, b - a - 600 }'
  wait_screen play-screen is_play_screen 15 || fail "the play screen did not show"
  sleep 1
  # Back to the song list: pause, then leave through the pause menu's last row.
  tap Escape
  sleep 0.8
  tap Up
  sleep 0.3
  tap Return
  wait_screen song-list is_song_list 15 || fail "the song list did not come back"
done
stop_game
cd / && rm -rf "$scratch"
