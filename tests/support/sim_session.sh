# SPDX-License-Identifier: Apache-2.0
# Sourced by the scripts that run receiptnet-cli against receiptnet-sim (the
# script tests and scripts/cli-demo.sh). A script test starts with
# begin_sim_test; any other caller sets sim and work (a scratch folder)
# itself. Safe under set -e: a failed wait returns 1, never ends the caller.

sim_pid=

begin_sim_test() { # CLI SIM: names the programs cli and sim, makes the scratch
  # folder work, brings in check() (checks.sh), and on exit stops the
  # simulator and removes the folder. A failed command does not end the
  # test: check() counts it, and the script ends on the count.
  set -uo pipefail
  cli=$1 sim=$2
  work=$(mktemp -d)
  . "${BASH_SOURCE[0]%/*}/checks.sh"
  trap 'stop_sim; rm -rf "$work"' EXIT
}

wait_for_line() { # file, line[, seen]: waits up to 10 s for that very line, or for
  # one more than the `seen` copies there were before, when the same line may
  # already stand in the file from earlier
  local seen=${3:-0}
  for _ in $(seq 100); do
    [ "$(grep -cxF -- "$2" "$1" 2>/dev/null)" -gt "$seen" ] && return 0
    sleep 0.1
  done
  return 1
}

count_lines() { # file, line: how many times that very line stands there now
  grep -cxF -- "$2" "$1" 2>/dev/null || true
}

start_sim() { # N printers with the options given, listed once they all answer
  local printers=$1; shift
  stop_sim
  "$sim" --printers "$printers" "$@" >"$work/sim.out" 2>&1 &
  sim_pid=$!
  local last
  last=$(printf '0026AB%06X$' "$printers") # the last printer's MAC ends its line
  for _ in $(seq 100); do
    grep -q "$last" "$work/sim.out" && return 0
    kill -0 "$sim_pid" 2>/dev/null || return 1 # it refused its options: no use waiting
    sleep 0.1
  done
  return 1
}

stop_sim() {
  [ -n "$sim_pid" ] || return 0
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  sim_pid=
}
