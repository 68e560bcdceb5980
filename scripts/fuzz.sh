#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer on) and runs one of them.
#   scripts/fuzz.sh            - lists the targets
#   scripts/fuzz.sh NAME [S]   - fuzzes target NAME for S seconds (default 60), starting from its seeds
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh fuzz

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" > /dev/null
cmake --build build-fuzz

if [ $# -eq 0 ]; then
  ls tests/fuzz/corpus
  exit 0
fi
name=$1
seconds=${2:-60}
work=build-fuzz/corpus/$name
mkdir -p "$work"
exec "build-fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" "$work" "tests/fuzz/corpus/$name"
