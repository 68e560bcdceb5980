#!/usr/bin/env bash
# Installs what the tests need, builds everything (benchmarks too) and runs the whole test suite.
# Tests labelled xvfb run on one Xvfb display started here.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
# Optimised like the game, without debug information: it would double the compile and link time.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" > /dev/null
cmake --build build

display_file=$(mktemp)
# -noreset: by default the server resets whenever its last client leaves, and drops a client that
# connected in that moment; between two program tests that is a game starting ("x11 not available").
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3> "$display_file" 2> /dev/null &
xvfb_pid=$!
stop_xvfb() { kill "$xvfb_pid" 2> /dev/null || true; wait "$xvfb_pid" 2> /dev/null || true; rm -f "$display_file"; }
trap stop_xvfb EXIT
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2> /dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$display_file" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"
# The display answers a client before the first test starts: a program started at once, on a
# loaded machine, could otherwise find no X server ("x11 not available").
for _ in $(seq 200); do
  xdpyinfo > /dev/null 2>&1 && break
  sleep 0.05
done

ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"
