# Shell helpers for tests that run receiptnet-cli against receiptnet-sim.
# Sourced; the caller sets cli, sim and work (a scratch folder) first.

failures=0
sim_pid=

check() { # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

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

finish() { # the exit code of the whole script
  stop_sim
  [ "$failures" -eq 0 ] && echo "all passed" || echo "$failures failed"
  [ "$failures" -eq 0 ]
}
