#!/usr/bin/env bash
# The campaign's progress line: on a terminal (a pseudo-terminal made by
# script(1)) standard error counts the cases done, the total and the time
# elapsed, up to "3 of 3"; with standard error in a file there is none.
# Exit code 77 without script(1).
#
#   progressLineTest.sh <kelvaPost.x> <makeExample>
set -euo pipefail
exe="$(realpath "$1")"
makeExample="$(realpath "$2")"
command -v script >/dev/null || { echo "SKIPPED: no script(1) to make a terminal"; exit 77; }
work="$(mktemp -d "${TMPDIR:-/tmp}/kelva_progress.XXXXXX")"
trap 'rm -rf "$work"' EXIT
for seed in 1 2 3; do
  "$makeExample" "$work/s$seed" irregular "$seed" 10 1 >/dev/null
  echo "s$seed s$seed 1 sea" >> "$work/camp.txt"
done
script -qec "'$exe' '$work/camp.txt' -campaign -range -j 2 2>'$work/tty-only' >/dev/null; \
  '$exe' '$work/camp.txt' -campaign -range -j 2 -force >/dev/null" "$work/terminal" >/dev/null
"$exe" "$work/camp.txt" -campaign -range -j 2 -force >/dev/null 2>"$work/file"
status=0
grep -aq $'\rCampaign: 3 of 3 cases done, [0-9.]* s elapsed' "$work/terminal" \
  || { echo "FAILED: no progress line up to 3 of 3 on the terminal:"; cat -A "$work/terminal"; status=1; }
[ ! -s "$work/file" ] || { echo "FAILED: a progress line on standard error in a file:"; cat -A "$work/file"; status=1; }
[ ! -s "$work/tty-only" ] || { echo "FAILED: a progress line on standard error in a file:"; cat -A "$work/tty-only"; status=1; }
[ "$status" -ne 0 ] || echo "PASSED: progress line on a terminal only"
exit "$status"
