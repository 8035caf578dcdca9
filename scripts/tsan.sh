#!/usr/bin/env bash
# Builds the game's tests under the thread sanitizer (build/tsan) and runs the
# video tests, which play real clips on the video library's threads. Any race
# the sanitizer sees fails the run. Extra arguments go to the test program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" Tsan tsan game_tests
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
home="$root/build/tsan/tests/test-home"
mkdir -p "$home/data" "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime"
export GAME_DIR="$root/build/tsan/game"
cd "$GAME_DIR"
# The frame drawn by the GL driver is left out: the software driver's own
# threads are not the game's (every other video test copies frames too).
"$root/build/tsan/tests/game_tests" \
  --gtest_filter='VlcBitmapTest.*:NativeVlcPlayer*:FlxVideoTest.*:PlayStateVideo*-FlxVideoTest.DrawsTheClipOverTheWholeWindow' "$@"
