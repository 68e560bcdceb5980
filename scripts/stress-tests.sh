#!/usr/bin/env bash
# Runs the README's test command (scripts/run-tests.sh: it installs, builds and runs ctest) on a
# busy machine: two busy processes per core (stress-ng) on the cores given, the load and the tests
# pinned to those same cores. The load stops when the tests end, however they end; the exit
# status is the tests'; the time taken is printed at the end.
#   stress-tests.sh [CORES]
# CORES is a taskset list ("0,1", "0-3"); by default every core this script may run on.
set -uo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 1 ]; then
  echo "usage: $0 [CORES]   (a taskset list such as 0,1 or 0-3)" >&2
  exit 2
fi
# The cores this process may use, as taskset lists them ("pid N's current affinity list: 0-7").
cores=${1:-$(taskset -pc $$ | sed 's/.*: *//')}

# stress-ng comes with the test group of the install script.
bash scripts/install-deps.sh test || exit $?

if ! count=$(taskset -c "$cores" nproc 2>/dev/null) || [ "$count" -lt 1 ]; then
  echo "$0: not a list of usable cores: $cores" >&2
  exit 2
fi
workers=$(( 2 * count ))

load_pid=""
stop_load() {
  if [ -n "$load_pid" ]; then
    kill "$load_pid" 2>/dev/null
    wait "$load_pid" 2>/dev/null
    load_pid=""
  fi
}
trap stop_load EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

echo "stress-tests: $workers busy processes on cores $cores, the tests on the same cores"
taskset -c "$cores" stress-ng --cpu "$workers" --cpu-load 100 --timeout 0 --quiet &
load_pid=$!

start=$(date +%s)
taskset -c "$cores" bash scripts/run-tests.sh
status=$?
elapsed=$(( $(date +%s) - start ))
stop_load

echo "stress-tests: the tests took $(( elapsed / 60 )) min $(( elapsed % 60 )) s on cores $cores under $workers busy processes; status $status"
exit "$status"
