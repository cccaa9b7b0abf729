#!/usr/bin/env bash
# Builds kelvaPost and the whole test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer into the given folder (default build-asan/) and
# runs the suite. Fails on a failing test and on any sanitizer report, also on
# one from a child process whose exit code a test did not look at.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-asan}"
"$here/scripts/deps.sh"
"$here/scripts/build.sh" "$build" -DKELVA_SANITIZE=ON -DKELVA_FUZZ=OFF

logs="$build/sanitizer-reports"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$logs/report"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$logs/report"

status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=$?

if compgen -G "$logs/report*" >/dev/null; then
  echo "Sanitizer reports:"
  for f in "$logs"/report*; do
    echo "---- $f"
    cat "$f"
  done
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "Sanitizer build: FAILED"
else
  echo "Sanitizer build: no findings"
fi
exit "$status"
