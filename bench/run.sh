#!/usr/bin/env bash
# Builds kelvaPost.x and the post-processing benchmark in Release and runs it.
# The results folders are written to a scratch folder outside the repository
# and removed afterwards; the figures and the ratios against their targets go
# to standard output, and the exit code is 1 when a target is missed.
#
#   bench/run.sh [--smoke] [--dir DIR] [--build DIR] [--times N] [--repeat R] [--form binary|text] [--keep]
#
# --smoke: 200 stored times, one run of each command, targets not judged (a
# check for CI that every command runs within the memory bound).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build-bench"
dir="${TMPDIR:-/tmp}/kelva_postbench"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --dir) dir="$2"; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
case "$dir" in
  "$here"|"$here"/*) echo "bench/run.sh: the results folders do not belong in the repository: $dir" >&2; exit 2 ;;
esac
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_post
exec "$build/bench/bench_post" --dir "$dir" "${args[@]}"
