#!/usr/bin/env bash
# Installs what the tests need, builds everything (benchmarks too) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
# Optimised like the game, without debug information: it would double the compile and link time.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" > /dev/null
cmake --build build

# The tests labelled xvfb start an X server each (tests/support/testdisplay.h): they run side by
# side with the others, and no display of the caller's is needed. Many entries spend part of their
# time waiting on a program or a server, so two more run than there are cores.
ctest --test-dir build --output-on-failure -j "$(( $(nproc) + 2 ))"
