# Shared set-up for whole-program tests that drive the real binary in a window
# on a virtual X display. Source it after setting `binary` and `gamedir`; it
# provides $work (a scratch folder removed at exit), starts Xvfb and the game
# (output in $work/out.log), and sets $window to the game's window.
# stop_game ends the game with SIGTERM (a quit request) and sets $status.
#
# A walk that prepares its save folder first sets xgame_defer_start=1 before
# sourcing, writes below "$work/saves" (see write_slot) and calls start_game
# itself; it may stop and start the game again on the same save folder.
# Screenshots (shot NAME) are kept in $shots, below the folder the test ran
# from, for a person to look at.
# A test program other than the game sets xgame_window_name (its window's
# title) and may set xgame_args (its arguments after --save-root) first.
xgame_window_name="${xgame_window_name:-Ashenmoor Lullcrest}"
if [ -z "${xgame_args+set}" ]; then xgame_args=(--trace-input); fi
start_dir="$PWD"
work="$(mktemp -d)"
shots="$start_dir/program-output/$(basename "${BASH_SOURCE[1]:-walk}" .sh)"
xpid=""; gpid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/saves"

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
# A loaded machine can take many seconds to start the server; without its
# number the clients would fall back on another test's display.
for _ in $(seq 900); do [ -s "$work/display" ] && break; sleep 0.1; done
display_number="$(tr -dc 0-9 <"$work/display")"
if [ -z "$display_number" ]; then
  echo "the virtual X server gave no display number within 90 s"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$display_number"
export SDL_AUDIODRIVER=dummy
# System libraries of a real window (D-Bus, X, the GL driver) keep
# allocations until exit: the walks check no leaks (the test programs do).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Keeps the game's and Xvfb's output beside the screenshots of a failed walk.
keep_logs() {
  mkdir -p "$shots"
  cp "$work/out.log" "$shots/game-output.log" 2>/dev/null || true
  cp "$work/xvfb.log" "$shots/xvfb-output.log" 2>/dev/null || true
}
# Fails with the game's output.
fail() {
  echo "$1"
  cat "$work/out.log" 2>/dev/null || true
  keep_logs
  echo "screenshots and logs in $shots"
  exit 1
}

# Writes a save slot (JSON fields) below the save folder: write_slot NAME JSON.
write_slot() {
  mkdir -p "$work/saves/wickerbell42"
  printf '%s' "$2" >"$work/saves/wickerbell42/$1.json"
}

# Starts the game from the run folder on the save folder and focuses its
# window; the output of every start goes on in $work/out.log.
start_game() {
  (cd "$gamedir" && exec "$binary" --save-root="$work/saves" "${xgame_args[@]}" >>"$work/out.log" 2>&1) &
  gpid=$!
  window=""
  # A loaded machine can take long to start an instrumented build: the game
  # says when its window is shown; only then is it looked for.
  local shown_lines
  shown_lines=$(grep -c "window shown" "$work/out.log" 2>/dev/null || true)
  local deadline=$(($(date +%s) + 180))
  while [ "$(grep -c "window shown" "$work/out.log" 2>/dev/null || true)" -le "${shown_lines:-0}" ]; do
    kill -0 "$gpid" 2>/dev/null || fail "the game ended before its window was shown"
    [ "$(date +%s)" -le "$deadline" ] || fail "no window appeared (the game never said its window was shown)"
    sleep 0.1
  done
  for _ in $(seq 300); do
    window="$(xdotool search --name "$xgame_window_name" 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window appeared (shown by the game, but xdotool did not find it)"
  # No window manager under Xvfb: focus the window before sending input.
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

stop_game() {
  kill -TERM "$gpid"
  status=0
  wait "$gpid" || status=$?
  gpid=""
}
# Ends the game and fails unless it exited cleanly: stop_cleanly [WHEN].
stop_cleanly() {
  stop_game
  [ "$status" -eq 0 ] || fail "exit status $status${1:+ $1}"
}

# A screenshot of the window: shot NAME saves $shots/NAME.png and sets $last_shot.
shot_count=0
shot() {
  mkdir -p "$shots"
  shot_count=$((shot_count + 1))
  last_shot="$shots/$(printf '%03d' "$shot_count")-$1.png"
  timeout 10 import -window "$window" "$last_shot" 2>/dev/null || return 1
}

# Mean brightness (0..1) of a region of the last screenshot: region X Y W H.
region() {
  convert "$last_shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null
}

# Whether the mean brightness of a region lies within bounds: bright X Y W H MIN MAX.
bright() {
  local mean
  mean="$(region "$1" "$2" "$3" "$4")" || return 1
  awk -v m="$mean" -v lo="$5" -v hi="$6" 'BEGIN { exit !(m >= lo && m <= hi) }'
}

# Whether a region of the last screenshot leans to a colour: leans X Y W H CHANNEL OTHER MARGIN
# holds when the mean of CHANNEL (r, g or b) exceeds that of OTHER by MARGIN.
leans() {
  local means
  means="$(convert "$last_shot" -crop "$3x$4+$1+$2" +repage -format "%[fx:mean.$5] %[fx:mean.$6]" info: 2>/dev/null)" ||
    return 1
  awk -v a="${means% *}" -v b="${means#* }" -v m="$7" 'BEGIN { exit !(a - b >= m) }'
}

# A song paused: the screen under the 0.6 black, "RESUME" lit at the list's row, the
# three lines at the top right. The dimming is read on the player's four
# receptors, which stand still on the HUD while the game camera pans and zooms
# over the stage: a patch of each arrow's body, the median of the four (a note
# passing over one receptor does not count), keeps at most 40 % of the
# brightness it had on the frame before the pause (kept in $lit by note_lit).
receptor_patches=("815 102" "897 85" "1009 125" "1100 102")
receptors() {
  local patch means=()
  for patch in "${receptor_patches[@]}"; do
    # shellcheck disable=SC2086
    means+=("$(region $patch 6 6)") || return 1
  done
  printf '%s\n' "${means[@]}" | sort -g | awk '{ v[NR] = $1 } END { print (v[2] + v[3]) / 2 }'
}
lit=""
note_lit() {
  shot "$1" && lit="$(receptors)" || return 1
  # the receptors are fully shown once the countdown is over
  awk -v lit="$lit" 'BEGIN { exit !(lit >= 0.4) }'
}
dimmed() {
  local now
  now="$(receptors)" || return 1
  awk -v now="$now" -v lit="$lit" 'BEGIN { exit !(now <= 0.6 * lit + 0.02) }'
}
is_paused() { dimmed && bright 100 360 330 40 0.3 1 && bright 1040 25 220 90 0.08 1; }

# Takes screenshots until the predicate holds: wait_screen NAME PREDICATE SECONDS.
wait_screen() {
  local name="$1" predicate="$2" seconds="$3" deadline
  deadline=$(($(date +%s) + seconds))
  while [ "$(date +%s)" -le "$deadline" ]; do
    if [ -n "$gpid" ] && ! kill -0 "$gpid" 2>/dev/null; then fail "the game ended while waiting for $name"; fi
    if shot "$name" && "$predicate"; then return 0; fi
    sleep 0.2
  done
  return 1
}

# The colour of one pixel of the last screenshot as "R G B" (0..255): pixel X Y.
pixel() {
  convert "$last_shot" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}

# A left click at a point of the window (the window shows the game 1:1): click_at X Y.
click_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.1
}

# Holds a key for a few frames: tap KEY.
tap() {
  xdotool keydown "$1"
  sleep 0.12
  xdotool keyup "$1"
}

# The screen-taking-keys trace: the game says "screen opened" when a screen
# is made, "screen takes keys" once nothing covers it (its fade-in over) and
# it acts on keys, and "screen leaving" when it starts the switch to another.
# A program that traces no screens always takes keys.
takes_keys() {
  local last
  last="$(grep -F -e "[engine] screen opened" -e "[engine] screen takes keys" -e "[engine] screen leaving" \
    "$work/out.log" | tail -n1)"
  [ -z "$last" ] || [ "$last" = "[engine] screen takes keys" ]
}
wait_takes_keys() {
  local deadline=$(($(date +%s) + 30))
  until takes_keys; do
    kill -0 "$gpid" 2>/dev/null || fail "the game ended while waiting for its screen to take keys"
    [ "$(date +%s)" -le "$deadline" ] || fail "the screen never took keys (no \"screen takes keys\" after it opened)"
    sleep 0.1
  done
}
screens_opened() { grep -cF "[engine] screen opened" "$work/out.log" || true; }
# Keys the game has seen go down, and a wait for one more than BEFORE: on a
# loaded machine a key can reach the game seconds after it was sent.
keys_seen() { grep -cF "[engine] key down " "$work/out.log" || true; }
wait_key_seen() {
  local deadline=$(($(date +%s) + $2))
  while [ "$(keys_seen)" -le "$1" ]; do
    [ "$(date +%s)" -le "$deadline" ] || return 1
    kill -0 "$gpid" 2>/dev/null || fail "the game ended while waiting for a key to reach it"
    sleep 0.1
  done
}

# A press once the screen takes keys: press KEY.
press() {
  wait_takes_keys
  tap "$1"
}

# Presses a key until the screen changes: press_until KEY NAME PREDICATE TRIES SECONDS.
# The first press waits for the screen to take keys. A press is not repeated
# while it has not reached the game yet, nor once it opened a new screen (the
# new one may just be slow to show); otherwise it may have to come again (a
# screen can hold keys back for a while of its own).
press_until() {
  local opened before try
  wait_takes_keys
  for try in $(seq "$4"); do
    opened="$(screens_opened)"
    before="$(keys_seen)"
    tap "$1"
    if wait_screen "$2" "$3" "$5"; then return 0; fi
    if [ "$(keys_seen)" -le "$before" ] && wait_key_seen "$before" 20 && wait_screen "$2" "$3" "$5"; then return 0; fi
    if [ "$(screens_opened)" -gt "$opened" ]; then
      wait_screen "$2" "$3" $(($5 * ($4 - try + 1)))
      return
    fi
  done
  return 1
}

# One move on a screen that takes keys: step KEY NAME PREDICATE SECONDS.
# Moves through a list or a cycle are never pressed twice: once the game has
# seen the key go down it is not pressed again, however long the screen takes
# to show the move (it gets three times the seconds). Only a press the game
# has not seen within 20 s comes again.
step() {
  local before
  wait_takes_keys
  for _ in 1 2; do
    before="$(keys_seen)"
    tap "$1"
    if wait_key_seen "$before" 20; then
      wait_screen "$2" "$3" $(($4 * 3))
      return
    fi
  done
  return 1
}

# Title picture: black background left of the logo, logo lit, the press-enter
# band lit in its idle colour (cyan).
# The title's logo and band, also under the white flash that follows the skip.
is_title_shown() { bright 450 60 380 60 0.2 1 && leans 250 590 780 70 b r 0.03; }
is_title_picture() {
  bright 20 300 200 200 0 0.05 && bright 450 60 380 60 0.2 1 && bright 250 590 780 70 0.08 1 &&
    leans 250 590 780 70 b r 0.03
}
# Main menu: the yellow first background layer shows left of the hand.
is_main_menu() { bright 260 600 120 80 0.5 1 && leans 260 600 120 80 r b 0.3; }
is_not_main_menu() { ! is_main_menu; }

# A save that has answered the flashing-lights warning, with the clock
# achievement already unlocked (its pop-up never covers a menu): seen_save [MORE FIELDS].
seen_save() {
  write_slot tamble "{\"flashing\": true, \"achievementsMap\": {\"\$map\": [[\"prellow_night_play\", true]]}${1:+, $1}}"
}

# From the start of the game to the main menu: ENTER skips the intro to the
# title picture, ENTER again opens the main menu. (The skip ends in a 4 s white
# flash: the second press waits for the title picture, or it would confirm
# straight through.) A predicate given is checked on the title picture once
# the flash has faded: to_main_menu [PREDICATE].
to_main_menu() {
  press_until Return title-shown is_title_shown 3 8 || fail "ENTER never skipped the intro to the title picture"
  # Once the title shows, no more presses: one during the flash would confirm.
  wait_screen title-picture is_title_picture 40 || fail "the title's white flash never ended"
  if [ -n "${1:-}" ]; then
    wait_screen title-checked "$1" 10 || fail "the title picture does not show what $1 expects"
  fi
  press_until Return main-menu is_main_menu 3 6 || fail "the main menu never opened from the title"
}

# Whether region A is darker than the same-sized region B: darker X Y W H BX BY MARGIN.
darker() {
  local a b
  a="$(region "$1" "$2" "$3" "$4")" && b="$(region "$5" "$6" "$3" "$4")" || return 1
  awk -v a="$a" -v b="$b" -v m="$7" 'BEGIN { exit !(b - a >= m) }'
}
# The song list: the dark help bar along the bottom under the background, and
# the dark score box in the top right corner above it.
is_song_list() { darker 0 700 120 16 0 660 0.03 && darker 1240 46 30 16 1240 90 0.03; }
is_not_song_list() { ! is_song_list; }

# From the main menu to the song list, its second item; the list has opened
# once PREDICATE holds (is_song_list, or a look of the first song's):
# to_song_list PREDICATE [WHAT THE LIST SHOWS].
to_song_list() {
  sleep 1
  press Down
  sleep 1.5
  press_until Return song-list "$1" 3 10 || fail "the song list did not open${2:+ on $2}"
}

# The editor menu: the dark grey background (no tint) in a gap between the
# rows, the darker strip at the foot of the screen, and the selected row lit
# in the middle band. A band's lift is its brightness above that gap's.
editor_menu_gap() { region 1100 440 160 60; }
band_lift() {
  local band gap
  band="$(region "$1" "$2" "$3" "$4")" && gap="$(editor_menu_gap)" || return 1
  awk -v b="$band" -v g="$gap" 'BEGIN { print b - g }'
}
lift_within() { awk -v l="$(band_lift "$1" "$2" "$3" "$4")" -v lo="$5" -v hi="$6" 'BEGIN { exit !(l >= lo && l <= hi) }'; }
is_editor_menu() {
  bright 1100 440 160 60 0.06 0.3 && ! leans 1100 440 160 60 b r 0.05 && darker 0 690 120 25 0 600 0.04 &&
    lift_within 100 358 640 46 0.11 1
}
# The editor menu on its first row ("Week Editor": no row above it, a dimmed one below)
# or on its last ("Chart Editor": a dimmed row above, none below).
is_editor_menu_first_row() { is_editor_menu && lift_within 100 195 640 40 -1 0.05 && lift_within 120 512 640 46 0.06 1; }
is_editor_menu_last_row() { is_editor_menu && lift_within 100 195 640 40 0.06 1 && lift_within 120 512 640 46 -1 0.05; }

# Whether the game's output holds a text: logged TEXT.
logged() { grep -q -- "$1" "$work/out.log"; }
# Waits for a text in the game's output: wait_log TEXT SECONDS.
wait_log() {
  local deadline=$(($(date +%s) + $2))
  while [ "$(date +%s)" -le "$deadline" ]; do
    logged "$1" && return 0
    kill -0 "$gpid" 2>/dev/null || fail "the game ended while waiting for \"$1\""
    sleep 0.5
  done
  return 1
}
# Fails when the game's output reports a fault (an error, a file that could
# not load or be read, a step that failed).
no_faults_logged() {
  if grep -E "rror|ould not|annot be|ailed" "$work/out.log" >"$work/faults"; then
    cat "$work/faults"
    fail "the log reports faults"
  fi
}

# The stand-in dialog program (built beside the slot reader) goes first on PATH
# as "zenity", answering each dialog with what $work/answer holds when it
# opens (its requests logged in $work/dialog.log), and the game is started with
# the desktop dialog backend: use_fake_dialog SLOT_READER.
use_fake_dialog() {
  local fake_dialog
  fake_dialog="$(dirname "$1")/fake_dialog"
  [ -x "$fake_dialog" ] || fail "no stand-in dialog program at $fake_dialog"
  mkdir -p "$work/bin"
  cat >"$work/bin/zenity" <<EOF
#!/usr/bin/env bash
FAKE_DIALOG_ANSWER="\$(cat "$work/answer")" FAKE_DIALOG_LOG="$work/dialog.log" exec "$fake_dialog" "\$@"
EOF
  cat >"$work/bin/game" <<EOF
#!/usr/bin/env bash
exec "$binary" --file-dialog=zenity "\$@"
EOF
  chmod +x "$work/bin/zenity" "$work/bin/game"
  export PATH="$work/bin:$PATH"
  binary="$work/bin/game"
}

# The game runs on a copy of the game folder (hard links) that the walk may
# add files to: $gamedir becomes $work/game. Linked files are never written:
# remove one before writing it anew.
copy_game_folder() {
  cp -al "$gamedir" "$work/game"
  gamedir="$work/game"
}

# The walks that play a chart of their own: the game runs on a copy of the
# game folder whose Tutorial chart is a walk chart (tests/fixtures/walk-charts,
# named without ".json"): use_walk_chart NAME.
use_walk_chart() {
  copy_game_folder
  local chart="$gamedir/assets/data/tutorial/tutorial.json"
  rm -f "$chart"  # a hard link into the game folder: never written in place
  cp "$(dirname "${BASH_SOURCE[0]}")/../../fixtures/walk-charts/$1.json" "$chart"
}

# From a fresh start to the chart editor on Tutorial's chart as a player
# gets there: the song list, ENTER on Tutorial, then the chart key (7) in
# the song.
open_chart_editor_on_tutorial() {
  seen_save
  start_game
  to_main_menu
  to_song_list is_tutorial_red "Tutorial's red"
  press_until Return playing is_not_song_list 3 8 || fail "ENTER did not start Tutorial"
  wait_log "CURRENT WEEK: tutorial" 10 || fail "the trace does not name Tutorial's week"
  sleep 1
  press_until 7 chart-editor is_chart_editor 3 8 || fail "the chart key did not open the chart editor"
  sleep 2
}

# The song list on Tutorial: the background right of the rows in its red tint.
is_tutorial_red() { is_song_list && leans 1000 200 250 200 r g 0.35; }
# The chart editor: the light grid, the dark background left of it and the
# light tab box.
is_chart_editor() { bright 300 420 300 200 0.4 1 && bright 20 500 200 200 0 0.3 && bright 700 100 200 300 0.85 1; }

if [ "${xgame_defer_start:-0}" != 1 ]; then start_game; fi
