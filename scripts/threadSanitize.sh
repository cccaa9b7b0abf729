#!/usr/bin/env bash
# Builds kelvaPost and the command tests with clang's ThreadSanitizer into the
# given folder (default build-tsan/) and runs the tests of the statistics
# walk on two threads, the program's own walks included. Fails on a failing
# test and on any report, also on one from a child process.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-tsan}"
if command -v clang++ >/dev/null 2>&1; then "$here/scripts/deps.sh"; else "$here/scripts/deps.sh" clang; fi
"$here/scripts/deps.sh" "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
"$here/scripts/build.sh" "$build" --target kelvaPost.x --target test_commands \
  -DCMAKE_CXX_COMPILER=clang++ -DKELVA_SANITIZE_THREAD=ON -DKELVA_FUZZ=OFF

logs="$build/sanitizer-reports"
rm -rf "$logs"
mkdir -p "$logs"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$logs/report"

status=0
# The walk's own tests, then commands whose runs walk on two threads.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" \
  -R '^(walkPipeline|oneWalk|rangeCommand|fatigueCommand|statsCommand|psdCommand)\.' || status=$?

. "$here/scripts/sanitizerVerdict.sh"
sanitizerVerdict "$logs" "$status" ThreadSanitizer
