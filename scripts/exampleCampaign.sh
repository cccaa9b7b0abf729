#!/usr/bin/env bash
# Generates a small example campaign and runs it: three sea states of the
# example mooring (irregular fairlead motion scaled 0.5, 1 and 1.8) with three
# seeds each, two minutes per case, and a campaign file weighting the sea
# states by their hours per year. Then kelvaPost.x runs the campaign on every
# core and writes the envelope, annual fatigue life, extremes and report.html.
#
#   scripts/exampleCampaign.sh [build folder]     (default build/; built when missing)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$here/build}")"
[ -x "$build/kelvaPost.x" ] && [ -x "$build/tools/makeExample" ] || "$here/scripts/build.sh" "$build"
dir="$build/example-campaign"
rm -rf "$dir"
mkdir -p "$dir"
{
  echo "% name folder hours group: hours per year of each seed of a sea state"
  for state in "calm 0.5 1800" "moderate 1.0 900" "rough 1.8 220"; do
    read -r group factor hours <<< "$state"
    for seed in 1 2 3; do
      "$build/tools/makeExample" "$dir/$group$seed" irregular "$seed" 120 "$factor" >/dev/null
      echo "$group$seed $group$seed $hours $group"
    done
  done
} > "$dir/campaign.txt"
# Studless chain of 70 mm nominal diameter (about 100 kg/m, as the case's lines).
"$build/kelvaPost.x" "$dir/campaign.txt" -campaign -range -fatigue -diameter 0.07
echo
echo "Campaign outputs in $dir/campaign_campaign (open report.html)"
