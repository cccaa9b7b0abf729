#!/usr/bin/env bash
# Installs what is missing, builds the program kelvaPost.x alone (not the
# tests, benchmarks or tools) and runs -vtk and -print on a copy of the
# shipped example results folder (examples/mooring), in build/example.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/build.sh" "$here/build" --target kelvaPost.x
rm -rf "$here/build/example"
cp -r "$here/examples/mooring" "$here/build/example"
"$here/build/kelvaPost.x" "$here/build/example" -vtk -print
echo
echo "Outputs in $here/build/example/VTK and $here/build/example/processed"
