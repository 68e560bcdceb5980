#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan and runs the whole test suite, the program
# tests too: the real game under the sanitizers. As in every run of the suite, each test labelled
# xvfb starts an X server of its own (CTest sets QM_TEST_OWN_DISPLAY for it, see
# tests/support/testdisplay.h), so no display of the caller's is needed.
# Leak checking is off here: Mesa's EGL driver and the libraries libcurl loads leak a little of
# their own and are unloaded before the check, so their reports cannot be named or suppressed.
# To check one test for leaks of our own, run it with ASAN_OPTIONS=detect_leaks=1 and read the
# frames that name this project's sources.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF > /dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
