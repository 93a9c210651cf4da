#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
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

# A store's printers at once, in mixed states: one row each, in the order
# asked, and the exit code the worst of them makes.
write_states '127.0.0.3 paper=out
127.0.0.4 cover-open
127.0.0.5 status-silent'
start_sim 4 --state-file "$work/states"
wait_for_line "$work/sim.out" "127.0.0.5 state: status-silent"
# address | what its JSON row holds | its line in words
fleet='127.0.0.2|"answered":true.*"ready":true|127.0.0.2:9100 ready to print
127.0.0.3|"paperOut":true.*"ready":false|127.0.0.3:9100 cannot print (off-line, printing stopped at the paper end, paper near its end, paper out)
127.0.0.4|"coverOpen":true.*"ready":false|127.0.0.4:9100 cannot print (off-line, cover open)
127.0.0.5|"answered":false|127.0.0.5:9100 took the connection but did not answer the status request DLE EOT 1 within 0.5 s: it does not answer status requests
127.0.0.9|"reached":false|127.0.0.9:9100 not reached'
"$cli" status --printer 127.0.0.2-127.0.0.5 --printer 127.0.0.9 --timeout 0.5 --json >"$work/fleet.json" 2>"$work/fleet.err"
check "a fleet with a printer not reached: exit 1" test $? -eq 1
"$cli" status --printer 127.0.0.0/29 --printer 127.0.0.9 --timeout 0.5 --at-once 3 >"$work/fleet.txt" 2>/dev/null
"$cli" status --printer 127.0.0.2 --printer 127.0.0.3 --printer 127.0.0.9 --printer 127.0.0.4 --printer 127.0.0.5 \
  --timeout 0.5 --csv >"$work/fleet.csv" 2>/dev/null
row=0
while IFS='|' read -r address json words; do
  row=$((row + 1))
  check "fleet, $address: its JSON row, in the order asked" \
    grep -qE "^\{.*$json.*\}$" <(sed -n "${row}p" "$work/fleet.json" | grep -F "\"printer\":\"$address\"")
  check "fleet, $address: its line in words" grep -qF "$words" "$work/fleet.txt"
  check "fleet, $address: its CSV line" grep -q "^$address,9100," "$work/fleet.csv"
done <<<"$fleet"
check "a block is every address of it: 8 lines, and one more" test "$(wc -l <"$work/fleet.txt")" -eq 9
check "CSV: a header, then one line per printer" test "$(wc -l <"$work/fleet.csv")" -eq 6
check "CSV header names the status columns, after UTF-8's mark" \
  grep -q $'^\xEF\xBB\xBFprinter,port,reached,answered,ready,drawerPinHigh,' "$work/fleet.csv"
check "no progress on a pipe" test ! -s "$work/fleet.err"
"$cli" status --printer 127.0.0.2 --printer 127.0.0.3 --timeout 0.5 >/dev/null
check "answering, but one cannot print: exit 3" test $? -eq 3
"$cli" status --printer 127.0.0.2 --printer 127.0.0.2/32 >/dev/null
check "every printer ready: exit 0" test $? -eq 0
"$cli" status --printer 127.0.0.2 --at-once 0 2>/dev/null
check "--at-once 0: exit 2" test $? -eq 2
"$cli" status --printer 127.0.0.2 --all 2>/dev/null
check "--printer and --all together: exit 2" test $? -eq 2

"$cli" status --all --interface 127.0.0.1 --wait 1 --timeout 0.5 --csv >"$work/all.csv" 2>/dev/null
check "status --all: exit 1 with a printer silent on its print port" test $? -eq 1
check "status --all: the inventory's columns, then the status's" \
  grep -q $'^\xEF\xBB\xBFLocalIP,.*,MACAddress,.*,complete,reached,answered,ready,' "$work/all.csv"
check "status --all: a line per printer found" test "$(wc -l <"$work/all.csv")" -eq 5
check "status --all: the printer with its cover open" grep -q ",0026AB000003,.*,true,true,false,false,true,false,true," "$work/all.csv"
"$cli" discover --interface 127.0.0.1 --wait 1 --status --timeout 0.5 --json >"$work/all.json" 2>/dev/null
check "discover --status: the status exit code" test $? -eq 1
check "discover --status --json: the status in each printer's object" \
  test "$(grep -c '"reached":true' "$work/all.json")" -eq 4
"$cli" discover --interface 127.0.0.1 --wait 1 --status >"$work/all.txt" 2>/dev/null
check "discover --status in words" grep -q '127.0.0.3.*status: cannot print (off-line, printing stopped' "$work/all.txt"

# Progress shows on a terminal only (the pipe above had none).
if command -v script >/dev/null; then
  script -qec "$cli status --printer 127.0.0.2-127.0.0.5 --timeout 0.5 >/dev/null" /dev/null >"$work/tty.out" 2>&1
  check "progress on a terminal: printers asked of the total" grep -q 'printers asked' "$work/tty.out"
fi

[ "$failures" -eq 0 ]
