#!/usr/bin/env bash
# The runaway-script walk: the real binary on Xvfb on a copy of the game
# folder with a global script (mods/scripts/) whose "onCreatePost" never ends
# and whose "onResume" never ends either.
#   Tutorial from the song list: the script is stopped once its call has run
#   out of time (one trace line names it) and the song reaches its countdown
#   and plays; ESCAPE shows the pause overlay over the dimmed song. ENTER
#   resumes: that frame blocks in "onResume"; a second SIGTERM while it is
#   blocked ends the game at once.
set -euo pipefail
binary="$1"; gamedir="$2"; slot_reader="$3"
xgame_defer_start=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/xgame.sh"

copy_game_folder
mkdir -p "$gamedir/mods/scripts"
cat >"$gamedir/mods/scripts/runaway.lua" <<'LUA'
function onCreatePost() while true do end end
function onResume() while true do end end
LUA

is_playing() { bright 300 250 700 300 0.18 1; }
seen_save
start_game
to_main_menu
to_song_list is_tutorial_red Tutorial
sleep 0.5
tap Return
# The script's five seconds, then the song's own start (slow in an instrumented build).
wait_screen playing is_playing 40 || fail "the song never started past the endless onCreatePost"
logged "Script ran too long: mods/scripts/runaway.lua (onCreatePost)" || fail "the stopped call left no trace line"
sleep 4  # past the countdown: the song runs

note_lit before-pause || fail "no screenshot before the pause"
press_until Escape paused is_paused 3 4 || fail "ESCAPE did not show the pause overlay over the dimmed song"

tap Return
sleep 1
kill -0 "$gpid" 2>/dev/null || fail "the game ended on resuming"
kill -TERM "$gpid"
sleep 0.3
kill -TERM "$gpid" 2>/dev/null || true
ended=""
for _ in $(seq 20); do
  if ! kill -0 "$gpid" 2>/dev/null; then ended=1; break; fi
  sleep 0.1
done
[ -n "$ended" ] || fail "a second SIGTERM did not end the game blocked in onResume"
status=0
wait "$gpid" || status=$?
gpid=""
[ "$status" -eq 143 ] || fail "exit status $status after two SIGTERMs (expected the signal's own 143)"
echo "screenshots in $shots"
