#!/usr/bin/env bash
# Starts the built game N times at once (20 by default) on one Xvfb display, each on a fresh user
# folder, and counts the starts that opened their window; run ROUNDS rounds (1 by default). For
# the "x11 not available" start failures: every start must get its window.
#   scripts/stress-x-starts.sh [N] [ROUNDS]     (after the README's build into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-20}
rounds=${2:-1}
program=$PWD/build/quillmarch
work=$(mktemp -d)
# As the tests start theirs: -noreset, or the server resets when its last client leaves and drops
# a client connecting in that moment.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
games=()
stop_all() {
  kill "${games[@]}" "$xvfb_pid" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap stop_all EXIT
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
display=":$(head -n 1 "$work/display")"
failed=0
for round in $(seq "$rounds"); do
  games=()
  for i in $(seq "$count"); do
    dir=$work/$round-$i
    mkdir -p "$dir/xdg"
    DISPLAY=$display XDG_DATA_HOME=$dir/xdg XDG_RUNTIME_DIR=$dir QUILLMARCH_TRACE=1 SDL_VIDEODRIVER=x11 \
      SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null timeout -k 5 120 "$program" > "$dir/trace.txt" 2>&1 &
    games+=($!)
  done
  # The window's size is traced once it is open; a failed start traces why and ends.
  for _ in $(seq 1200); do
    ended=$({ grep -l -e "Screen size" -e "did not start" -e "could not be created" "$work/$round"-*/trace.txt 2> /dev/null || true; } | wc -l)
    [ "$ended" -ge "$count" ] && break
    sleep 0.1
  done
  opened=$({ grep -l "Screen size" "$work/$round"-*/trace.txt || true; } | wc -l)
  echo "round $round: $opened of $count starts opened their window (load $(cut -d ' ' -f 1 /proc/loadavg))"
  grep -h -e "did not start" -e "could not be created" "$work/$round"-*/trace.txt | sort | uniq -c || true
  [ "$opened" -eq "$count" ] || failed=1
  kill "${games[@]}" 2> /dev/null || true
  wait "${games[@]}" 2> /dev/null || true
done
exit "$failed"
