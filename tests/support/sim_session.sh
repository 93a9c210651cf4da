# Sourced by the test scripts that run receiptnet-cli against receiptnet-sim,
# after checks.sh; the caller sets sim and work (a scratch folder) first.

sim_pid=

wait_for_line() { # file, line: waits up to 10 s for that very line
  for _ in $(seq 100); do grep -qxF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

start_sim() { # N printers with the options given, listed once they all answer
  local printers=$1; shift
  stop_sim
  "$sim" --printers "$printers" "$@" >"$work/sim.out" 2>&1 &
  sim_pid=$!
  local last
  last=$(printf '0026AB%06X$' "$printers") # the last printer's MAC ends its line
  for _ in $(seq 100); do grep -q "$last" "$work/sim.out" && return 0; sleep 0.1; done
  return 1
}

stop_sim() {
  [ -n "$sim_pid" ] || return 0
  kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null
  sim_pid=
}
