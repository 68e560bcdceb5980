#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan on) and runs one of them.
#   scripts/fuzz.sh            - builds and lists the targets
#   scripts/fuzz.sh NAME [S]   - builds target NAME alone and fuzzes it for S seconds (default 60),
#                                starting from its seeds, then S seconds more with inputs of up
#                                to 4 MB; the last lines of each run give the executions it made
# A target may have tests/fuzz/NAME.options: libFuzzer flags for both runs, one a line (# begins
# a comment), such as -entropic=0 for a target whose inputs each reach thousands of features,
# where the entropic schedule's bookkeeping costs a third of the run. Every target gets the
# shared dictionary of extreme numbers (tests/fuzz/numbers.dict) unless its options name another.
# A UBSan report stops the run like a crash, except the known ones in fuzz-ubsan.supp beside
# this script (reports inside system headers). Targets that write files (pack, profiles,
# settings, xml) work in one folder in memory (/dev/shm when there is one), so an input costs
# milliseconds instead of the disk's sync time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh fuzz

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" > /dev/null
if [ $# -eq 0 ]; then
  cmake --build build-fuzz
  ls tests/fuzz/corpus
  exit 0
fi
name=$1
# Only the named target (and what it needs) is brought up to date.
cmake --build build-fuzz --target "fuzz_$name"
seconds=${2:-60}
work=build-fuzz/corpus/$name
mkdir -p "$work" "$work-large"

memory=/dev/shm
{ [ -d "$memory" ] && [ -w "$memory" ]; } || memory=${TMPDIR:-/tmp}
files=$(mktemp -d "$memory/quillmarch-fuzz-$name.XXXXXX")
trap 'rm -rf "$files"' EXIT
export QM_TEST_TMP="$files"
export UBSAN_OPTIONS="suppressions=$PWD/scripts/fuzz-ubsan.supp:halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
options=()
if [ -f "tests/fuzz/$name.options" ]; then
  while read -r option; do
    case $option in ''|'#'*) ;; *) options+=("$option") ;; esac
  done < "tests/fuzz/$name.options"
fi
case " ${options[*]-} " in
  *" -dict="*) ;;
  *) options+=("-dict=tests/fuzz/numbers.dict") ;;
esac
# Inputs that fail land in build-fuzz/artifacts/, never in the source tree.
mkdir -p build-fuzz/artifacts
# A 10 s limit per input: an input that hangs is reported after 10 s, not after libFuzzer's default
# of 20 minutes.
"build-fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name-" -timeout=10 \
  ${options[@]+"${options[@]}"} "$work" "tests/fuzz/corpus/$name"
# Once more with inputs of up to 4 MB (a user file's size limit) and a 10 s limit per input, so
# that slowness driven by size shows as a timeout instead of hiding below the default lengths.
"build-fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name-large-" ${options[@]+"${options[@]}"} \
  -max_len=4194304 -timeout=10 -rss_limit_mb=4096 "$work-large" "tests/fuzz/corpus/$name"
