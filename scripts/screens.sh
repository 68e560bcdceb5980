#!/usr/bin/env bash
# Walks the game through every screen and dialog a player reaches from the main menu and writes
# one PNG per screen into the folder given as the first argument:
#
#   bash scripts/screens.sh OUT_FOLDER [PROGRAM]
#
# PROGRAM is the built game (default: build-game/quillmarch, else build/quillmarch). The game
# runs under its own Xvfb at 960 x 640 on a fresh user folder (nothing of a real profile is
# touched); its trace goes to OUT_FOLDER/trace.txt. Each step waits for the trace line that says
# the screen is up, then clicks as a player would (xdotool) and takes the picture (ImageMagick's
# import). Needs: Xvfb, xdotool, xwininfo, ImageMagick.
set -euo pipefail

out=${1:?usage: screens.sh OUT_FOLDER [PROGRAM]}
here=$(cd "$(dirname "$0")/.." && pwd)
program=${2:-}
if [ -z "$program" ]; then
    for candidate in "$here/build-game/quillmarch" "$here/build/quillmarch"; do
        [ -x "$candidate" ] && program=$candidate && break
    done
fi
[ -n "$program" ] && [ -x "$program" ] || { echo "screens.sh: no built game (build it first, or name it)" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo import; do
    command -v "$tool" > /dev/null || { echo "screens.sh: $tool is missing" >&2; exit 1; }
done

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trace="$out/trace.txt"
game_pid=""
xvfb_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null && wait "$game_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Our own X server, at the game's size.
exec 3> "$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 960x640x24 2> /dev/null &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$work/home" "$work/run"
XDG_DATA_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QUILLMARCH_TRACE=1 "$program" > "$trace" 2>&1 &
game_pid=$!

# Waits (up to 60 s) for a trace line containing the text; fails the walk when it never comes.
wait_for() {
    for _ in $(seq 600); do
        grep -qF -- "$1" "$trace" && return 0
        kill -0 "$game_pid" 2> /dev/null || { echo "screens.sh: the game ended while waiting for: $1" >&2; exit 1; }
        sleep 0.1
    done
    echo "screens.sh: no trace line: $1" >&2
    exit 1
}

# How often the text is in the trace so far.
count() { grep -cF -- "$1" "$trace" || true; }

# Waits for the text to be in the trace more often than n times.
wait_more() {
    for _ in $(seq 600); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        sleep 0.1
    done
    echo "screens.sh: no new trace line: $1" >&2
    exit 1
}

window=""
find_window() {
    for _ in $(seq 600); do
        window=$(xwininfo -name Quillmarch 2> /dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' || true)
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    echo "screens.sh: the game window never showed" >&2
    exit 1
}

# A press and release at a point of the 960 x 640 game screen (held for the frames the strips
# need to count a tap).
click() {
    xdotool mousemove "$1" "$2" mousedown 1
    sleep 0.25
    xdotool mouseup 1
    sleep 0.4
}

key() {
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
    sleep 0.4
}

# The picture of the whole screen, after the frames of an opening effect.
shot() {
    sleep "${2:-1}"
    import -window root "$out/$1.png"
    echo "screens.sh: $1.png"
}

find_window
# The splash pictures go on with clicks until the menu's mode loads.
for _ in $(seq 40); do
    grep -qF " --- Precaching resources for mode: 1" "$trace" && break
    click 480 320
done
wait_for "cMainMenu: the menu is built"

# A fresh user folder opens the first-profile form over the menu: a 16-letter name.
wait_for "cMainMenu: the first-profile form is open"
shot 01_create_profile
xdotool type --delay 60 "WWWWWWWWWWWWWWWW"
shot 02_create_profile_typed 0.5
click 480 428
wait_for "cMainMenu: the first-profile form closed"
shot 03_main_menu

# The profiles dialog, then back.
click 480 454
shot 04_profiles
key Escape

# Options, then back.
click 480 584
shot 05_options
key Escape

# Credits, then back.
click 150 584
shot 06_credits 2
key Escape

# Achievements, then back.
click 110 52
shot 07_achievements
key Escape

# The message centre, then back.
click 888 60
shot 08_message_center
key Escape

# Play: a new player goes straight into the first mission, which starts paused.
click 480 364
wait_for "cMissionScreen: world index 0, mission 0 started"
wait_for "cMissionScreen: lives 20"
shot 09_battle_paused 1.5

# The battle runs (Space); a tower is dragged from the towers bar onto a free place, then
# tapped: its ring of buttons shows.
key space
shot 10_battle 0.5
drag() {
    xdotool mousemove "$1" "$2" mousedown 1
    sleep 0.2
    local i
    for i in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $(( $1 + ($3 - $1) * i / 8 )) $(( $2 + ($4 - $2) * i / 8 ))
        sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.5
}
drag 600 580 570 410
# The first tap may only close the tutorial's bubble; the next one selects the tower.
sleep 2
click 570 410
sleep 1.5
click 570 410
shot 11_tower_selected 0.8
click 700 560

# The pause button, then the battle's menu (the back key).
click 852 40
shot 12_paused
click 852 40
key Escape
shot 13_in_game_menu

# The battle's menu leads to the mission grid: the grid, a mission's goals, the world strip.
click 590 282
shot 13_leave_mission_question
click 370 416
wait_for " --- Precaching resources for mode: 2"
shot 14_missions 2
# A locked mission answers a tap with a notice; a tap elsewhere puts it away.
click 405 200
shot 14_locked_mission 0.5
click 600 470
sleep 1
click 255 200
shot 15_goals 2
click 330 544
shot 16_missions_again 1
click 80 598
shot 17_worlds 1.5

# The shop from the selection screen, each of its four columns.
click 850 604
wait_for " --- Precaching resources for mode: 4"
shot 18_shop_towers 2
click 250 102
shot 19_shop_supplies
click 380 102
shot 20_shop_base_upgrades
click 510 102
shot 21_shop_collections
click 100 592
wait_for " --- The shop is closed, back to mode: 2"

# Into the first mission again from its goals; the mission runs to its end at full speed: the
# mission-over dialog (a few minutes; the tutorial's bubbles wait for their buttons, which the
# walk presses on the way).
click 180 320
sleep 1.5
click 255 200
sleep 1.5
click 630 544
wait_more "cMissionScreen: world index 0, mission 0 started" 1
sleep 2
key space
key 2
# A won mission first shows the heroes' collection over the battle: its OK goes on.
for _ in $(seq 80); do
    grep -qF "cMissionScreen: the mission-over dialog shows" "$trace" && break
    if grep -qF "cMissionScreen: mission won" "$trace"; then
        shot 22_heroes_after_victory 1
        click 460 482
        wait_for "cMissionScreen: the mission-over dialog shows"
        break
    fi
    sleep 5
done
if grep -qF "cMissionScreen: the mission-over dialog shows" "$trace"; then
    shot 23_mission_over 3
else
    echo "screens.sh: the mission did not end in time: no mission-over picture" >&2
fi

echo "screens.sh: pictures in $out"
