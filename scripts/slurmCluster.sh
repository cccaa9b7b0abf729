#!/usr/bin/env bash
# Starts or stops a one-node Slurm cluster on this machine, listening on
# loopback only, for the campaign tests:
#
#   scripts/slurmCluster.sh start STATE_DIR   # prints nothing on success
#   scripts/slurmCluster.sh stop STATE_DIR
#
# Everything the cluster writes (configuration, spool, logs, pid files) lives in
# STATE_DIR; the daemons are stopped by the process ids recorded there. Needs
# root and Debian's slurmctld, slurmd, slurm-client and munge. Exit code 77
# (with the reason on standard error) when the cluster cannot run here.
set -euo pipefail
action="${1:?start or stop}"
state="$(mkdir -p "${2:?state folder}" && cd "$2" && pwd)"
host="$(hostname -s)"

skip() { echo "slurmCluster: $*" >&2; exit 77; }

wait_for() {  # seconds, command...: polls every 0.2 s
  local tries=$(( $1 * 5 )); shift
  for _ in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}

alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

start_munge() {
  if alive "$state/munge/munged.pid" && munge -n | unmunge >/dev/null 2>&1; then return; fi
  mkdir -p /run/munge "$state/munge"
  chown munge:munge /run/munge "$state/munge"
  chmod 0755 /run/munge
  [ -f /etc/munge/munge.key ] || runuser -u munge -- mungekey --create >/dev/null
  runuser -u munge -- munged --pid-file="$state/munge/munged.pid" --log-file="$state/munge/munged.log" \
    --seed-file="$state/munge/munged.seed" --socket=/run/munge/munge.socket.2
  wait_for 10 sh -c 'munge -n | unmunge' || skip "munged did not answer (see $state/munge/munged.log)"
}

write_conf() {
  local cpus mem
  cpus="$(nproc)"
  mem=$(( $(awk '/MemTotal/ {print $2}' /proc/meminfo) / 1024 / 2 ))
  mkdir -p "$state/spool/ctld" "$state/spool/d" "$state/log"
  cat > "$state/slurm.conf" <<CONF
ClusterName=kelva
SlurmctldHost=$host(127.0.0.1)
SlurmUser=root
SlurmctldPort=6817
SlurmdPort=6818
AuthType=auth/munge
CommunicationParameters=NoCtldInAddrAny,NoInAddrAny
StateSaveLocation=$state/spool/ctld
SlurmdSpoolDir=$state/spool/d
SlurmctldPidFile=$state/slurmctld.pid
SlurmdPidFile=$state/slurmd.pid
SlurmctldLogFile=$state/log/slurmctld.log
SlurmdLogFile=$state/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SwitchType=switch/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
SchedulerParameters=batch_sched_delay=0
DependencyParameters=kill_invalid_depend
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=$mem State=UNKNOWN
PartitionName=debug Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
}

start() {
  [ "$(id -u)" -eq 0 ] || skip "needs root to start munged and the Slurm daemons"
  for cmd in munged slurmctld slurmd sbatch squeue sinfo; do
    command -v "$cmd" >/dev/null || skip "$cmd is not installed (apt-get install slurmctld slurmd slurm-client munge)"
  done
  [ "$(getent hosts "$host" | awk '{print $1}')" = 127.0.0.1 ] || skip "host name $host does not resolve to 127.0.0.1"
  start_munge
  write_conf
  export SLURM_CONF="$state/slurm.conf"
  slurmctld -c -i -f "$SLURM_CONF"
  slurmd -c -f "$SLURM_CONF"
  for _ in $(seq 100); do
    [ "$(sinfo -h -n "$host" -o %T 2>/dev/null)" = idle ] && return 0
    alive "$state/slurmctld.pid" || { tail -5 "$state/log/slurmctld.log" >&2; skip "slurmctld died"; }
    alive "$state/slurmd.pid" || { tail -5 "$state/log/slurmd.log" >&2; skip "slurmd died"; }
    sleep 0.2
  done
  skip "the node did not become idle within 20 s"
}

stop_pid() {  # pid file
  alive "$1" || return 0
  local pid; pid="$(cat "$1")"
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
}

stop() {
  if [ -f "$state/slurm.conf" ] && alive "$state/slurmctld.pid"; then
    SLURM_CONF="$state/slurm.conf" scancel --user="$(id -un)" 2>/dev/null || true
  fi
  stop_pid "$state/slurmd.pid"
  stop_pid "$state/slurmctld.pid"
  stop_pid "$state/munge/munged.pid"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
