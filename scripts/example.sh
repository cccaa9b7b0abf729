#!/usr/bin/env bash
# Installs what is missing, builds the program kelvaPost.x and the example
# generator alone (not the tests or benchmarks) and runs -vtk and -print on a
# copy of the shipped example results folder (examples/mooring), in
# build/example. Then generates the ten-minute example with irregular fairlead
# motion (too large to ship) in build/example-irregular and runs -range,
# -fatigue, -stats and -spectral on it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/build.sh" "$here/build" --target kelvaPost.x --target makeExample
rm -rf "$here/build/example"
cp -r "$here/examples/mooring" "$here/build/example"
"$here/build/kelvaPost.x" "$here/build/example" -vtk -print
echo
echo "Outputs in $here/build/example/VTK and $here/build/example/processed"
echo
rm -rf "$here/build/example-irregular"
"$here/build/tools/makeExample" "$here/build/example-irregular" irregular 2024
# Studless chain of 70 mm nominal diameter (about 100 kg/m, as the case's lines).
"$here/build/kelvaPost.x" "$here/build/example-irregular" -range -fatigue -stats -spectral -diameter 0.07 -split 0.05 -segment 1024
echo
echo "Fatigue, short-term statistics and spectra tables and graphs in $here/build/example-irregular/processed"
