#!/bin/sh
# Runs a small load-case campaign with kelvaPost.x: two cases of one sea
# state, each a copy of the example results folder that lies beside this
# script (mooring/), weighted 4380 hours per year each, merged into envelopes,
# annual fatigue life of a 70 mm studless chain, Gumbel estimates and
# report.html. Both copies hold the same run, so the two "seeds" agree; a real
# campaign has one results folder per sea state and seed. The campaign goes
# into a new temporary folder, or into the folder given, which must not hold
# a campaign/ already.
#   runCampaign.sh [work folder]
# KELVAPOST names the program to run (default: kelvaPost.x on the PATH).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=${KELVAPOST:-kelvaPost.x}
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/kelvapost-campaign.XXXXXX")}
dir="$work/campaign"
if [ -e "$dir" ]; then
  echo "$dir exists already; give another work folder" >&2
  exit 1
fi
mkdir -p "$dir"
echo "% name folder hours group" > "$dir/campaign.txt"
for seed in 1 2; do
  cp -r "$here/mooring" "$dir/regular$seed"
  echo "regular$seed regular$seed 4380 regular" >> "$dir/campaign.txt"
done
"$program" "$dir/campaign.txt" -campaign -range -fatigue -diameter 0.07
echo
echo "Campaign outputs in $dir/campaign_campaign (open report.html)"
