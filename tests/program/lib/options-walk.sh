# Screens and key helpers the options walks share. Source it after xgame.sh.

# The options menu and its pages: the pink-violet background at the left edge.
is_options_bg() { leans 0 300 40 200 b g 0.25 && leans 0 300 40 200 r g 0.25; }
# The calibration screen: the stage's wooden floor at the bottom left.
is_calibration() { leans 100 560 200 60 r b 0.15 && bright 100 560 200 60 0.2 0.8; }

# Presses held for a few frames and spaced so that each counts as a press of
# its own (the sanitizer binary on a busy machine runs slowly): press KEY [TIMES].
press() {
  local n="${2:-1}"
  for _ in $(seq "$n"); do
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
    sleep 0.35
  done
}

# From the start of the game to the options menu; with a predicate, the
# frame-rate counter's corner is checked on the title picture once the skip's
# white flash has faded: open_options [PREDICATE].
open_options() {
  to_main_menu "${1:-}"
  sleep 1
  press Down 3
  press_until Return options-menu is_options_bg 3 8 || fail "the options item did not open the options menu"
  sleep 1
}

# The save slot written by the game, as JSON: slot NAME.
slot() { "$slot_reader" "$work/saves" wickerbell42 "$1"; }
