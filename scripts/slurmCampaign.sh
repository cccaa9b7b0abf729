#!/usr/bin/env bash
# Runs a load-case campaign on a Slurm cluster: an array job with one task per
# case (kelvaPost.x <campaignFile> -campaign -case $SLURM_ARRAY_TASK_ID) and a
# merge job (-merge) that starts only when every task has succeeded.
#
#   scripts/slurmCampaign.sh <campaignFile> <options>
#   e.g. scripts/slurmCampaign.sh campaign.txt -range -fatigue -diameter 0.07
#
# The options are those of a local run (-range, -fatigue and their options,
# the time options); every task and the merge job get the same ones. Submit
# from a folder on the cluster's shared file system: the job logs
# (kelvaCase-<array job>_<task>.out, kelvaMerge-<job>.out) are written there.
# KELVAPOST names the program (default: kelvaPost.x on PATH); partition,
# account, time limit and the like go in Slurm's own SBATCH_PARTITION,
# SBATCH_ACCOUNT, SBATCH_TIMELIMIT... variables. Prints the array job ids
# (one per MaxArraySize cases) and then the merge job id, one per line.
# Without sbatch or scontrol on PATH, or with the Slurm controller out of
# reach, it says which and exits with code 3 before submitting anything.
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
set -euo pipefail

# Inside a job: run this job's part and nothing else.
case "${KELVA_CAMPAIGN_STEP:-}" in
  case) exec "$KELVAPOST" "$@" -case "$((SLURM_ARRAY_TASK_ID + ${KELVA_CASE_OFFSET:-0}))" ;;
  merge) exec "$KELVAPOST" "$@" -merge ;;
esac

[ $# -ge 1 ] || { echo "usage: $0 <campaignFile> <options>" >&2; exit 2; }
file="$(realpath "$1")"
shift
kelva="$(command -v "${KELVAPOST:-kelvaPost.x}")" || { echo "$0: ${KELVAPOST:-kelvaPost.x} not found" >&2; exit 2; }
kelva="$(realpath "$kelva")"  # the jobs may start in another folder
# Cases are the lines that are neither blank nor comments, as the program counts them.
count="$(awk '{ sub(/\r$/, "") } NF && $1 !~ /^[%#]/' "$file" | wc -l)"
[ "$count" -gt 0 ] || { echo "$0: $file holds no case" >&2; exit 1; }

for tool in sbatch scontrol; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "$0: $tool not found on PATH: Slurm is not installed here (or not on PATH)" >&2; exit 3; }
done
config="$(scontrol show config 2>&1)" ||
  { echo "$0: the Slurm controller cannot be reached: $(tail -n 1 <<< "$config")" >&2; exit 3; }

export KELVAPOST="$kelva"
# A cluster takes arrays of at most MaxArraySize tasks (1001 unless configured):
# a larger campaign goes in several array jobs, each case K as task K - offset.
largest="$(awk '$1 == "MaxArraySize" { print $3 }' <<< "$config")"
largest="${largest:-1001}"
arrays=()
for ((offset = 0; offset < count; offset += largest)); do
  last=$(( count - offset < largest ? count - offset - 1 : largest - 1 ))
  job="$(KELVA_CAMPAIGN_STEP=case KELVA_CASE_OFFSET=$offset sbatch --parsable --export=ALL --job-name=kelvaCase \
    --array="0-$last" --output=kelvaCase-%A_%a.out "$0" "$file" -campaign "$@")"
  arrays+=("${job%%;*}")
done
after="$(IFS=:; echo "${arrays[*]}")"
merge="$(KELVA_CAMPAIGN_STEP=merge sbatch --parsable --export=ALL --job-name=kelvaMerge \
  --dependency="afterok:$after" --output=kelvaMerge-%j.out "$0" "$file" -campaign "$@")"
printf '%s\n' "${arrays[@]}"
echo "${merge%%;*}"
