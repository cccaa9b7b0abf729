#!/usr/bin/env bash
# Builds kelvaPost and the whole test suite with clang's AddressSanitizer and
# UndefinedBehaviorSanitizer, including float-cast-overflow (conversions of
# NaN, infinities and out-of-range values to integers), into the given folder
# (default build-asan/) and runs the suite. Fails on a failing test and on any
# sanitizer report, also on one from a child process whose exit code a test
# did not look at.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-asan}"
if command -v clang++ >/dev/null 2>&1; then "$here/scripts/deps.sh"; else "$here/scripts/deps.sh" clang; fi
# The sanitizer runtimes ship separately from the compiler on Debian.
"$here/scripts/deps.sh" "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
# A folder configured for another compiler cannot switch in place: configure it afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
"$here/scripts/build.sh" "$build" -DCMAKE_CXX_COMPILER=clang++ -DKELVA_SANITIZE=ON -DKELVA_FUZZ=OFF

logs="$build/sanitizer-reports"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$logs/report"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$logs/report"

status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=$?

. "$here/scripts/sanitizerVerdict.sh"
sanitizerVerdict "$logs" "$status" Sanitizer
