#!/usr/bin/env bash
# Runs a small campaign on a one-node Slurm cluster started here (by the
# shipped scripts/slurmCluster.sh) through the shipped job script, and checks
# that the merged output is byte-identical to a local -j run. Exit code 77,
# with the reason, when Slurm cannot run on this machine. First, without a
# cluster: the job script says so and fails when Slurm is not on PATH and
# when its controller cannot be reached.
#
#   slurmCampaignTest.sh <kelvaPost.x> <makeExample> <source folder>
set -euo pipefail
exe="$(realpath "$1")"
makeExample="$(realpath "$2")"
src="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/kelva_slurm.XXXXXX")"
state="$work/slurm"
chmod 0755 "$work"  # munged runs as the munge user and must reach its folder inside
cleanup() {
  "$src/scripts/slurmCluster.sh" stop "$state" || true
  rm -rf "$work"
}
trap cleanup EXIT

# The job script's tools and nothing of Slurm; then a scontrol that cannot reach its controller.
mkdir -p "$work/tools" "$work/unreachable" "$work/noSlurm"
for tool in bash realpath awk wc tail; do ln -s "$(command -v "$tool")" "$work/tools/$tool"; done
printf '#!/bin/sh\necho "slurm_load_ctl_conf error: Unable to contact slurm controller (connect failure)" >&2\nexit 1\n' \
  > "$work/unreachable/scontrol"
printf '#!/bin/sh\necho "sbatch must not be called" >&2\nexit 1\n' > "$work/unreachable/sbatch"
chmod +x "$work/unreachable/scontrol" "$work/unreachable/sbatch"
printf 'a f 1 g\n' > "$work/noSlurm/camp.txt"
expectRefusal() {  # <PATH> <text the message must hold>
  local code=0 message
  message="$(cd "$work/noSlurm" && PATH="$1" KELVAPOST="$exe" "$src/scripts/slurmCampaign.sh" camp.txt -range 2>&1)" ||
    code=$?
  if [ "$code" -eq 0 ] || ! grep -qF "$2" <<< "$message"; then
    echo "FAILED: expected a refusal naming \"$2\"; exit code $code, output: $message"
    exit 1
  fi
  echo "Refused as expected: $message"
}
expectRefusal "$work/tools" "sbatch not found on PATH"
expectRefusal "$work/unreachable:$work/tools" "the Slurm controller cannot be reached: slurm_load_ctl_conf error"

status=0
"$src/scripts/slurmCluster.sh" start "$state" 2>"$work/cluster.err" || status=$?
cat "$work/cluster.err" >&2
if [ "$status" -ne 0 ]; then
  # The cluster script says why on its last line of errors ("slurmCluster: <reason>").
  [ "$status" -eq 77 ] && echo "SKIPPED: Slurm cannot run here: $(sed -n 's/^slurmCluster: //p' "$work/cluster.err" | tail -n 1)"
  exit "$status"
fi
export SLURM_CONF="$state/slurm.conf"
echo "Slurm cluster up: $(sinfo -h -o '%N %T %c CPUs')"

# Two sea states with two seeds each, 30 s of irregular motion per case.
mkdir -p "$work/results" "$work/local" "$work/cluster"
lines=""
for sea in 1 2; do
  for seed in 1 2; do
    "$makeExample" "$work/results/hs${sea}s${seed}" irregular "$((10 * sea + seed))" 30 "$sea" >/dev/null
    lines+="hs${sea}s${seed} ../results/hs${sea}s${seed} $((1000 * sea)) hs${sea}"$'\n'
  done
done
printf '%% name folder hours group\n%s' "$lines" > "$work/local/camp.txt"
cp "$work/local/camp.txt" "$work/cluster/camp.txt"
options=(-range -fatigue -diameter 0.07)

"$exe" "$work/local/camp.txt" -campaign "${options[@]}" -j 2 >/dev/null

cd "$work/cluster"
submitted="$(KELVAPOST="$exe" "$src/scripts/slurmCampaign.sh" camp.txt "${options[@]}")"
mapfile -t jobs <<< "$submitted"
merge="${jobs[-1]}"
all="$(IFS=,; echo "${jobs[*]}")"
echo "Submitted array job(s) ${jobs[*]:0:${#jobs[@]}-1} and merge job $merge"
# squeue every 0.2 s until every job has left the queue, at most 120 s.
for _ in $(seq 600); do
  [ -z "$(squeue -h -j "$all" 2>/dev/null)" ] && break
  sleep 0.2
done
if [ -n "$(squeue -h -j "$all" 2>/dev/null)" ]; then
  echo "FAILED: the jobs did not finish within 120 s"; squeue; exit 1
fi
state_of() { scontrol show job "$1" | grep -o 'JobState=[A-Z_]*' | sort -u | tr '\n' ' '; }
echo "Array job: $(state_of "${jobs[0]}")merge job: $(state_of "$merge")"
[ "$(state_of "$merge")" = "JobState=COMPLETED " ] || { echo "FAILED: the merge job did not complete"; cat kelva*.out; exit 1; }

# Same files, same bytes (the per-case partial results hold their machine's
# fingerprints), but for what says when and how each run was made: run.json,
# and the date in the report's header.
local_files="$(cd "$work/local/camp_campaign" && find . -maxdepth 1 -type f | sort)"
cluster_files="$(cd "$work/cluster/camp_campaign" && find . -maxdepth 1 -type f | sort)"
[ "$local_files" = "$cluster_files" ] || { echo "FAILED: different files"; diff <(echo "$local_files") <(echo "$cluster_files"); exit 1; }
for f in $local_files; do
  case "$f" in
    ./run.json) continue ;;
    ./report.html)
      cmp <(grep -v '>date (UTC)<' "$work/local/camp_campaign/$f") <(grep -v '>date (UTC)<' "$work/cluster/camp_campaign/$f") ||
        { echo "FAILED: $f differs beyond its date"; exit 1; } ;;
    *) cmp "$work/local/camp_campaign/$f" "$work/cluster/camp_campaign/$f" || { echo "FAILED: $f differs"; exit 1; } ;;
  esac
done
echo "PASSED: $(echo "$local_files" | wc -l) merged files byte-identical to the local -j 2 run"
