# Screens and key helpers the options walks share. Source it after xgame.sh.

# Title picture: black left of the logo, the logo and the press-enter band lit.
is_title_picture() {
  bright 20 300 200 200 0 0.05 && bright 450 60 380 60 0.2 1 && bright 250 590 780 70 0.08 1
}
# Main menu: the yellow first background layer left of the hand.
is_main_menu() { bright 260 600 120 80 0.5 1 && leans 260 600 120 80 r b 0.3; }
# The options menu and its pages: the pink-violet background at the left edge.
is_options_bg() { leans 0 300 40 200 b g 0.25 && leans 0 300 40 200 r g 0.25; }
# The calibration screen: the stage's wooden floor at the bottom left.
is_calibration() { leans 100 560 200 60 r b 0.15 && bright 100 560 200 60 0.2 0.8; }

# Presses a key until the screen changes: press_until KEY NAME PREDICATE TRIES SECONDS.
# A screen takes no keys under its own fade-in, so a press may have to come again.
press_until() {
  for _ in $(seq "$4"); do
    tap "$1"
    if wait_screen "$2" "$3" "$5"; then return 0; fi
  done
  return 1
}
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
  press_until Return title-picture is_title_picture 3 8 || fail "ENTER never skipped the intro"
  if [ -n "${1:-}" ]; then
    wait_screen counter-corner "$1" 10 || fail "the frame-rate counter's corner is wrong ($1)"
  fi
  press_until Return main-menu is_main_menu 3 6 || fail "the main menu never opened"
  sleep 1
  press Down 3
  press_until Return options-menu is_options_bg 3 8 || fail "the options item did not open the options menu"
  sleep 1
}

# The save slot written by the game, as JSON: slot NAME.
slot() { "$slot_reader" "$work/saves" wickerbell42 "$1"; }
