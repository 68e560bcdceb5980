#!/usr/bin/env bash
# Walks the game through every screen and dialog a player reaches from the main menu and writes
# one PNG per screen into the folder given as the first argument:
#
#   bash scripts/screens.sh OUT_FOLDER [PROGRAM]
#
# PROGRAM is the built game (default: build-game/quillmarch, else build/quillmarch). The game
# runs under its own Xvfb at 960 x 640 on a fresh user folder (nothing of a real profile is
# touched); its trace goes to OUT_FOLDER/trace.txt. Each step clicks or presses a key as a player
# would (xdotool), then waits for the trace line that the screen it leads to writes once it is up
# before the picture (ImageMagick's import) and the next input; a screen whose line does not come
# within 60 s stops the walk with a message that names it. Nothing waits a fixed time for the game,
# so a slow or busy machine walks the same screens. Needs: Xvfb, xdotool, xwininfo, ImageMagick.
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
deadline=$((SECONDS + 60))
until [ -s "$work/display" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "screens.sh: Xvfb did not start within 60 s" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$work/home" "$work/run"
XDG_DATA_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QUILLMARCH_TRACE=1 "$program" > "$trace" 2>&1 &
game_pid=$!

# How often the text is in the trace so far.
count() { grep -cF -- "$1" "$trace" || true; }

# Waits until the trace holds the text more often than AFTER times (default 0): the line the
# screen traces once it is up (a dialog's "appeared, takes clicks", " --- Input goes to mode: N",
# or a line of its own). Stops the walk, naming the screen, when the line has not come within
# LIMIT seconds (default 60) or the game has ended.
reach() {
    local screen=$1 text=$2 after=${3:-0} limit=${4:-60}
    local deadline=$((SECONDS + limit))
    while [ "$(count "$text")" -le "$after" ]; do
        kill -0 "$game_pid" 2> /dev/null || { echo "screens.sh: the game ended before $screen (waiting for: $text)" >&2; exit 1; }
        [ "$SECONDS" -lt "$deadline" ] || { echo "screens.sh: did not reach $screen: no trace line \"$text\" within $limit s" >&2; exit 1; }
        sleep 0.1
    done
}

# The number of the first trace line after line AFTER that holds the text (0 for none).
first_line_after() {
    awk -v after="$1" -v text="$2" 'NR > after && index($0, text) { print NR; found = 1; exit } END { if (!found) print 0 }' "$trace"
}

# The number of the last trace line up to line UNTIL that holds the text (0 for none).
last_line_until() {
    awk -v until="$1" -v text="$2" 'NR > until { exit } index($0, text) { n = NR } END { print n + 0 }' "$trace"
}

# True when a tutorial's bubble showed at trace line N: it takes the tap or key of that frame
# for itself, and the screen under it never sees it.
bubble_at() {
    [ "$(last_line_until "$1" "cToolTip: a bubble shows")" -gt "$(last_line_until "$1" "cToolTip: the bubble is gone")" ]
}

# Puts a bubble that shows away with a tap beside everything (it takes a tap only once it has
# shown a moment: a tap that did nothing is given again).
put_bubble_away() {
    local tries=0 gone
    while bubble_at "$(wc -l < "$trace")"; do
        tries=$((tries + 1))
        [ "$tries" -le 8 ] || { echo "screens.sh: a tutorial's bubble did not go away" >&2; exit 1; }
        gone=$(count "cToolTip: the bubble is gone")
        click 8 320
        local deadline=$((SECONDS + 15))
        while [ "$(count "cToolTip: the bubble is gone")" -le "$gone" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
    done
}

# Runs the input (click X Y, or key NAME), then waits for the screen's line to come once more
# than before it. A tutorial's bubble may come up at any time and take the input for itself: when
# one showed in a frame that took the input, the bubble is put away and the input given again.
go() {
    local screen=$1 text=$2
    shift 2
    local before attempt
    for attempt in 1 2 3 4; do
        put_bubble_away
        before=$(count "$text")
        "$@"
        if bubble_at "$input_from" || bubble_at "$input_to"; then
            continue
        fi
        reach "$screen" "$text" "$before"
        return 0
    done
    echo "screens.sh: did not reach $screen: the tutorial's bubbles took every input" >&2
    exit 1
}

# The same for the inputs that a bubble is meant to take (the notice that answers a tap).
go_to_bubble() {
    local screen=$1 text=$2 before
    shift 2
    before=$(count "$text")
    "$@"
    reach "$screen" "$text" "$before"
}

# A tap on the first mission opens its goals; when its battle was left unfinished, the resume
# question comes first (pictured as SHOT when one is named), and its "New game" leads on to the
# goals.
open_goals() {
    local shot_name=${1:-} goals dialogs deadline
    put_bubble_away
    goals=$(count 'goals view: "')
    dialogs=$(count "cDialog: appeared, takes clicks")
    click 255 200
    deadline=$((SECONDS + 60))
    while [ "$(count 'goals view: "')" -le "$goals" ]; do
        if [ "$(count "cDialog: appeared, takes clicks")" -gt "$dialogs" ]; then
            [ -z "$shot_name" ] || shot "$shot_name"
            go "the first mission's goals" 'goals view: "' click 590 413
            return 0
        fi
        kill -0 "$game_pid" 2> /dev/null || { echo "screens.sh: the game ended before the first mission's goals" >&2; exit 1; }
        [ "$SECONDS" -lt "$deadline" ] || { echo "screens.sh: did not reach the first mission's goals within 60 s" >&2; exit 1; }
        sleep 0.1
    done
}

window=""
find_window() {
    local deadline=$((SECONDS + 60))
    until [ -n "$window" ]; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "screens.sh: the game window did not show within 60 s" >&2; exit 1; }
        sleep 0.1
        window=$(xwininfo -name Quillmarch 2> /dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' || true)
    done
}

# The trace lines of the frames that took the last input (click or key): its press and its
# release.
input_from=0
input_to=0

# A press and release at a point of the 960 x 640 game screen. The release waits until a frame
# has taken the press ("input: pointer down"; a press and its release within one frame reach no
# screen) and the next one has seen it held ("input: pointer held": the strips count a tap only
# then), and a quarter of a second at least; the click ends once a frame has taken the release.
click() {
    local mark downs helds ups
    mark=$(wc -l < "$trace")
    downs=$(count "input: pointer down")
    helds=$(count "input: pointer held")
    ups=$(count "input: pointer up")
    xdotool mousemove "$1" "$2" mousedown 1
    reach "the press at $1,$2" "input: pointer down" "$downs"
    sleep 0.25
    reach "the press held at $1,$2" "input: pointer held" "$helds"
    xdotool mouseup 1
    reach "the release at $1,$2" "input: pointer up" "$ups"
    input_from=$(first_line_after "$mark" "input: pointer down")
    input_to=$(first_line_after "$input_from" "input: pointer up")
}

# A key's press and release; it ends once a frame has taken both ("input: key N down" and "up").
# The game acts once on a press however long it is held.
key() {
    local mark downs ups
    mark=$(wc -l < "$trace")
    downs=$(count "input: key ")
    xdotool key "$1"
    reach "the key $1" "input: key " "$((downs + 1))"
    input_from=$(first_line_after "$mark" "input: key ")
    input_to=$input_from
}

# A press at one point of the game screen, the pointer moved in steps to another and let go
# there: a drag that turns a page.
swipe() {
    local mark downs ups i
    mark=$(wc -l < "$trace")
    downs=$(count "input: pointer down")
    ups=$(count "input: pointer up")
    xdotool mousemove "$1" "$2" mousedown 1
    reach "the press of the swipe" "input: pointer down" "$downs"
    for i in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $(( $1 + ($3 - $1) * i / 8 )) $(( $2 + ($4 - $2) * i / 8 ))
        sleep 0.05
    done
    xdotool mouseup 1
    reach "the release of the swipe" "input: pointer up" "$ups"
    input_from=$(first_line_after "$mark" "input: pointer down")
    input_to=$(first_line_after "$input_from" "input: pointer up")
}

# The picture of the whole screen once its line has come, after the frames of an opening effect.
shot() {
    sleep "${2:-1}"
    import -window root "$out/$1.png"
    echo "screens.sh: $1.png"
}

find_window
# The splash runs its own course, and the menu loads after it.
reach "the main menu" "cMainMenu: the menu is built" 0 180

# A fresh user folder opens the first-profile form over the menu: a 16-letter name. A click beside
# the form, which takes it nowhere, comes after the letters: once a frame has taken it, it has
# taken them too.
reach "the first-profile form" "cCreateProfile: appeared, takes clicks"
shot 01_create_profile
xdotool type --delay 60 "WWWWWWWWWWWWWWWW"
click 940 620
shot 02_create_profile_typed 0.5
go "the main menu" "cMainMenu: the first-profile form closed" click 480 428
shot 03_main_menu

# The profiles dialog, then back.
go "the profiles dialog" "cProfiles: appeared, takes clicks" click 480 454
shot 04_profiles
go "the main menu after the profiles" "cMainMenu: the profiles dialog closed" key Escape

# Options, then back.
go "the options" "cOptions: appeared, takes clicks" click 480 584
shot 05_options
go "the main menu after the options" " --- The options are closed, back to mode: 1" key Escape

# Credits, then back.
go "the credits" "cCredits: appeared, takes clicks" click 150 584
shot 06_credits 2
go "the main menu after the credits" "cCredits: closed" key Escape

# Achievements, then back.
go "the achievements" "cAchievements: appeared, takes clicks" click 110 52
shot 07_achievements
go "the main menu after the achievements" "cMainMenu: the achievements closed" key Escape

# The message centre, then back.
go "the message centre" "cMessageCenter: appeared, takes clicks" click 888 60
shot 08_message_center
go "the main menu after the message centre" "cMessageCenter: closed" key Escape

# The more-games view, its second page (dragged in from the right), then back.
go "the more games" "cMoregames: shown" click 110 120
shot 08_more_games
go "the more games' second page" "cMoregames: page 2 of 2 shows" swipe 700 300 260 300
shot 08_more_games_second_page 0.5
go "the main menu after the more games" "cMainMenu: the more-games view closed" key Escape

# Play: a new player goes straight into the first mission, which starts paused.
go "the first battle" " --- Input goes to mode: 3" click 480 364
reach "the first battle" "cMissionScreen: world index 0, mission 0 started"
reach "the first battle" "cMissionScreen: lives 20"
shot 09_battle_paused 1.5

# The battle runs (Space); a tower is dragged from the towers bar onto a free place, then
# tapped: its ring of buttons shows.
go "the running battle" "cMissionScreen: the battle runs" key space
shot 10_battle 0.5
# A tower dragged out of the towers bar: it is let go once it floats after the pointer.
drag() {
    local mark downs ups floats i
    mark=$(wc -l < "$trace")
    downs=$(count "input: pointer down")
    ups=$(count "input: pointer up")
    floats=$(count "floating tower: kind")
    xdotool mousemove "$1" "$2" mousedown 1
    reach "the press of the drag" "input: pointer down" "$downs"
    input_from=$(first_line_after "$mark" "input: pointer down")
    # A bubble that took the press takes no drag: the press is let go at once and given again.
    if ! bubble_at "$input_from"; then
        for i in 1 2 3 4 5 6 7 8; do
            xdotool mousemove $(( $1 + ($3 - $1) * i / 8 )) $(( $2 + ($4 - $2) * i / 8 ))
            sleep 0.05
        done
        reach "a tower floating after the pointer" "floating tower: kind" "$floats"
    fi
    xdotool mouseup 1
    reach "the release of the drag" "input: pointer up" "$ups"
    input_to=$(first_line_after "$input_from" "input: pointer up")
}
go "a tower on the battlefield" "towers: a tower of kind 0 stands at" drag 600 580 570 410
go "the selected tower" "selected tower: kind 0 at" click 570 410
shot 11_tower_selected 0.8
click 700 560

# The pause button, then the battle's menu (the back key).
go "the paused battle" "cMissionScreen: the battle is paused" click 852 40
shot 12_paused
go "the running battle" "cMissionScreen: the battle runs" click 852 40
go "the battle's menu" "cInGameMenu: appeared, takes clicks" key Escape
shot 13_in_game_menu

# The battle's menu leads to the mission grid: the grid, a mission's goals, the world strip.
go "the question to leave the mission" "cDialog: appeared, takes clicks" click 590 282
shot 13_leave_mission_question
go "the mission grid" " --- Input goes to mode: 2" click 370 416
shot 14_missions 2
# A locked mission answers a tap with a notice; a tap elsewhere puts it away.
go_to_bubble "the locked mission's notice" "cToolTip: a bubble shows hint" click 405 200
shot 14_locked_mission 0.5
go_to_bubble "the mission grid after the notice" "cToolTip: the bubble is gone" click 600 470
open_goals 15_resume_question
shot 15_goals 2
go "the mission grid after the goals" "goals view: closed" click 330 544
shot 16_missions_again 1
go "the world strip" "world selector: world index 1," click 80 598
shot 17_worlds 1.5

# The shop from the selection screen, each of its four columns.
go "the shop" "cShopExtendedView: appeared, takes clicks" click 850 604
reach "the shop's towers" 'cShopExtendedView: the page "towers" shows'
shot 18_shop_towers 2
go "the shop's supplies" 'cShopExtendedView: the page "supplies" shows' click 250 102
shot 19_shop_supplies
go "the shop's base upgrades" 'cShopExtendedView: the page "base_upgrades" shows' click 380 102
shot 20_shop_base_upgrades
go "the shop's collections" 'cShopExtendedView: the page "collections" shows' click 510 102
shot 21_shop_collections
go "the mission grid after the shop" " --- The shop is closed, back to mode: 2" click 100 592

# Into the first mission again from its goals; the mission runs to its end at full speed: the
# mission-over dialog (a few minutes; the tutorial's bubbles wait for their buttons, which the
# walk presses on the way).
go "the first world's missions" "mission selector: world index 0, mission 4," click 180 320
open_goals
battles=$(count " --- Input goes to mode: 3")
go "the first battle again" "cMissionScreen: world index 0, mission 0 started" click 630 544
reach "the first battle again" " --- Input goes to mode: 3" "$battles"
go "the first battle running again" "cMissionScreen: the battle runs" key space
go "the first battle at full speed" "cMissionScreen: speed-up on" key 2
# A won mission first shows the heroes' collection over the battle: its OK goes on. The battle
# itself takes minutes, more on a busy machine.
deadline=$((SECONDS + 1200))
until grep -qF -e "cMissionScreen: mission won" -e "cMissionScreen: the mission-over dialog shows" "$trace"; do
    kill -0 "$game_pid" 2> /dev/null || { echo "screens.sh: the game ended during the second battle" >&2; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "screens.sh: did not reach the mission's end within 20 minutes" >&2; exit 1; }
    sleep 1
done
if grep -qF "cMissionScreen: mission won" "$trace"; then
    shot 22_heroes_after_victory 1
    go "the mission-over dialog" "cMissionScreen: the mission-over dialog shows" click 460 482
fi
reach "the mission-over dialog" "cMissionOver: appeared, takes clicks"
shot 23_mission_over 2

echo "screens.sh: pictures in $out"
