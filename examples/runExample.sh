#!/bin/sh
# Runs kelvaPost.x on a copy of the example results folder that lies beside
# this script (mooring/), so the shipped folder stays as it is: -vtk and
# -print, then -range. The copy goes into a new temporary folder, or into the
# folder given, which must not hold a mooring/ already.
#   runExample.sh [work folder]
# KELVAPOST names the program to run (default: kelvaPost.x on the PATH).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=${KELVAPOST:-kelvaPost.x}
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/kelvapost-example.XXXXXX")}
if [ -e "$work/mooring" ]; then
  echo "$work/mooring exists already; give another work folder" >&2
  exit 1
fi
mkdir -p "$work"
cp -r "$here/mooring" "$work/mooring"
"$program" "$work/mooring" -vtk -print
"$program" "$work/mooring" -range
echo
echo "Outputs in $work/mooring/VTK and $work/mooring/processed"
