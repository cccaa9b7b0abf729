#!/usr/bin/env bash
# The example scripts that the package installs beside the example
# (examples/runExample.sh, examples/runCampaign.sh) run the program named by
# KELVAPOST on copies in the work folder given, or in a new one under TMPDIR;
# they leave the shipped example as it was and refuse a work folder that
# already holds a copy.
#   exampleScriptsTest.sh <kelvaPost.x> <examples folder>
set -euo pipefail
exe="$1"
examples="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/kelva_examples.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
fingerprint() { (cd "$examples/mooring" && find . -type f -exec md5sum {} + | sort); }
before="$(fingerprint)"
export KELVAPOST="$exe"

"$examples/runExample.sh" "$work/single" > "$work/single.log" 2>&1 || fail "runExample.sh: $(cat "$work/single.log")"
for f in VTK/cable1.vtk.20 VTK/cable2.vtk.series VTK/timeOfIndex.txt processed/cable1_tension.dat \
         processed/outputTime.dat processed/cable2_range.dat processed/ends.dat; do
  [ -s "$work/single/mooring/$f" ] || fail "runExample.sh wrote no $f"
done
grep -q "^Outputs in $work/single/mooring/VTK" "$work/single.log" || fail "runExample.sh said: $(cat "$work/single.log")"
if "$examples/runExample.sh" "$work/single" > "$work/again.log" 2>&1; then
  fail "runExample.sh into a folder that holds mooring/ already succeeded"
fi
grep -q "exists already" "$work/again.log" || fail "runExample.sh again said: $(cat "$work/again.log")"

mkdir "$work/tmp"
TMPDIR="$work/tmp" "$examples/runCampaign.sh" > "$work/campaign.log" 2>&1 || fail "runCampaign.sh: $(cat "$work/campaign.log")"
merged=("$work"/tmp/kelvapost-campaign.*/campaign/campaign_campaign)
[ ${#merged[@]} -eq 1 ] && [ -d "${merged[0]}" ] || fail "runCampaign.sh made no campaign under TMPDIR: ${merged[*]}"
for f in report.html campaign_ends.dat cable1_envelope.dat cable2_fatigue.dat cable1_extremes_regular.dat; do
  [ -s "${merged[0]}/$f" ] || fail "runCampaign.sh wrote no $f"
done
grep -q "^Campaign outputs in ${merged[0]} " "$work/campaign.log" || fail "runCampaign.sh said: $(cat "$work/campaign.log")"

[ "$(fingerprint)" = "$before" ] || fail "the example folder $examples/mooring changed"
echo "runExample.sh and runCampaign.sh ran $exe on copies of the example"
