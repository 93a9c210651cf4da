#!/usr/bin/env bash
# receiptnet-cli status against simulated printers in every state, with and
# without printers that talk back. Runs inside a private network namespace
# (ctest starts it through scripts/in-netns.sh).   usage: status_test.sh CLI SIM
. "$(dirname "$0")/../support/sim_session.sh"
begin_sim_test "$1" "$2"

true_flags() { # the JSON flags that are true, sorted, on one line
  grep -o '"[A-Za-z]*":true' "$1" | cut -d'"' -f2 | sort | tr '\n' ' '
}

write_states() { # the state file's new contents, whole: the simulator reads it five
  # times a second, and a file caught empty halfway through a rewrite puts
  # every printer back in its start state for a moment, and tells so
  printf '%s\n' "$1" >"$work/states.new" && mv "$work/states.new" "$work/states"
}

put_in_state() { # address, words in the order the simulator tells them: through its state file
  # The same line may stand in the output from an earlier change: wait for a new one.
  local seen
  seen=$(count_lines "$work/sim.out" "$1 state: $2")
  write_states "$1 $2"
  wait_for_line "$work/sim.out" "$1 state: $2" "$seen"
}

# state words | exit code | true flags besides "reached" and "answered"
states='paper=near-end|0|paperNearEnd ready
paper=out|3|offline paperEndStop paperNearEnd paperOut
cover-open|3|coverOpen offline
offline|3|offline
feeding|3|feedingByButton offline
drawer-high|0|drawerPinHigh ready
cutter-error|3|autoCutterError errorOccurred offline
unrecoverable-error|3|errorOccurred offline unrecoverableError
recoverable-error|3|autoRecoverableError errorOccurred offline
waiting-recovery|3|offline waitingForRecovery
paper=out cover-open cutter-error|3|autoCutterError coverOpen errorOccurred offline paperEndStop paperNearEnd paperOut
ready|0|ready'

for habit in "" --talk-back; do
  start_sim 2 --state-file "$work/states" $habit
  while IFS='|' read -r words code flags; do
    put_in_state 127.0.0.2 "$words"
    "$cli" status --printer 127.0.0.2 --json >"$work/status.json"
    check "${habit:-quiet} printer, $words: exit $code" test $? -eq "$code"
    check "${habit:-quiet} printer, $words: $flags" \
      test "$(true_flags "$work/status.json")" = "$(echo "answered $flags reached" | tr ' ' '\n' | sort | tr '\n' ' ')"
  done <<<"$states"
done

put_in_state 127.0.0.2 "paper=near-end cover-open"
"$cli" status --printer 127.0.0.2 >"$work/status.txt"
check "in words: the verdict and what stops it" \
  grep -qx '127.0.0.2:9100 cannot print (off-line, cover open, paper near its end).' "$work/status.txt"
check "in words: every bit on a line of its own" grep -qE '^  paper out +no$' "$work/status.txt"
"$cli" status --printer 127.0.0.3 >/dev/null
check "the other printer keeps the state it started in" test $? -eq 0

: >"$work/states"
start_sim 2 --paper out --cover-open --offline --state-file "$work/states"
"$cli" status --printer 127.0.0.3 --json >"$work/status.json"
check "--paper out --cover-open --offline: the state every printer starts in" \
  test "$(true_flags "$work/status.json")" = "answered coverOpen offline paperEndStop paperNearEnd paperOut reached "
put_in_state 127.0.0.3 ready
seen=$(count_lines "$work/sim.out" "127.0.0.3 state: paper=out cover-open offline")
write_states ""
wait_for_line "$work/sim.out" "127.0.0.3 state: paper=out cover-open offline" "$seen"
"$cli" status --printer 127.0.0.3 >/dev/null
check "a printer the state file no longer lists goes back to its start state" test $? -eq 3

write_states "127.0.0.2 paper=empty"
wait_for_line "$work/sim.out" 'receiptnet-sim: state file line 1: unknown printer state "paper=empty"'
check "a bad state file line is refused with its number" test $? -eq 0

start_sim 1 --close-after 0
"$cli" status --printer 127.0.0.2 --timeout 0.5 >"$work/out" 2>"$work/err"
check "a printer that hangs up without answering: exit 1" test $? -eq 1
check "and it says so plainly" grep -q 'did not answer the status request DLE EOT 1 .*does not answer status requests' "$work/err"

"$cli" status --printer 127.0.0.9 --json >"$work/out" 2>"$work/err"
check "no printer there: exit 1" test $? -eq 1
check "with the socket error" grep -qx 'Connexion refusée.' "$work/err"
check "naming the printer" grep -q '^receiptnet-cli status: 127.0.0.9:9100: ' "$work/err"
check "and reached false in JSON" grep -q '"reached":false' "$work/out"

"$cli" status --printer 127.0.0.2 --port 0 2>/dev/null
check "a port out of range: exit 2" test $? -eq 2

[ "$failures" -eq 0 ]
