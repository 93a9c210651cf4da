#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# receiptnet-cli configure --plan against fifty simulated printers: a dry
# run, then the plan itself, each row's outcome checked and every change
# held against the simulator's settings log. Runs inside a private network
# namespace (ctest starts it through scripts/in-netns.sh).
#   usage: plan_test.sh CLI SIM
. "$(dirname "$0")/../support/sim_session.sh"
begin_sim_test "$1" "$2"

logged() { # pattern: waits up to 10 s for the simulator's settings log to hold it
  for _ in $(seq 100); do grep -q -- "$1" "$work/jobs/settings.log" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
mac() { printf '0026AB%06X' "$1"; }         # printer N's MAC address
address() { echo "127.0.0.$(($1 + 1))"; }   # ...and the address it starts at

# Printer 20 answers the configuration mode query, then nothing more:
# silent mid-exchange.
echo "$(address 20) silent-after=1" >"$work/states"
start_sim 50 --jobs "$work/jobs" --state-file "$work/states"
wait_for_line "$work/sim.out" "$(address 20) state: silent-after=1"

# Rows 1-10 move to 127.0.0.101.., 11-20 get a location, 21-30 are asked
# for what they have, and a few rows are wrong on purpose.
{
  echo "mac,address,location,ping"
  for n in $(seq 1 10); do echo "$(mac "$n"),127.0.0.$((100 + n)),,"; done
  for n in $(seq 11 20); do echo "$(mac "$n"),,\"Site 2, till $n\","; done
  for n in $(seq 21 30); do echo "$(mac "$n"),,Caisse $n,on"; done
  echo "$(mac 77),,Nowhere,"                 # line 32: not found
  echo "$(mac 31),,,maybe"                   # line 33: a bad cell
  echo "$(mac 32),$(address 33),,"           # line 34: another printer's address
  echo "$(mac 34),127.0.0.150,,"             # lines 35 and 36: one address for two printers
  echo "$(mac 35),127.0.0.150,,"
} >"$work/plan.csv"

"$cli" configure --plan "$work/plan.csv" --interface 127.0.0.1 --dry-run >"$work/dry.txt"
check "a dry run with bad rows exits 1" test $? -eq 1
check "a dry run tells a move" \
  grep -qx "line 2  $(mac 1)  would change: address: 127.0.0.2 -> 127.0.0.101" "$work/dry.txt"
check "and a location with a comma" \
  grep -qx "line 12  $(mac 11)  would change: location: \"Caisse 11\" -> \"Site 2, till 11\"" "$work/dry.txt"
check "and what already holds" grep -qx "line 22  $(mac 21)  unchanged" "$work/dry.txt"
check "a dry run sends no set" test ! -s "$work/jobs/settings.log"

"$cli" configure --plan "$work/plan.csv" --interface 127.0.0.1 --json --timeout 1 >"$work/run.json"
check "a plan with rows not as asked exits 1" test $? -eq 1
outcome() { # line number: that row's outcome
  grep "\"line\":$1," "$work/run.json" | sed 's/.*"outcome":"\([a-z ]*\)".*/\1/'
}
for n in $(seq 1 10); do
  check "line $((n + 1)): moved" test "$(outcome $((n + 1)))" = moved
  check "line $((n + 1)): the settings log has it at 127.0.0.$((100 + n))" \
    logged "^$(address "$n") settings: answers at 127.0.0.$((100 + n));"
done
for n in $(seq 11 19); do
  check "line $((n + 1)): configured" test "$(outcome $((n + 1)))" = configured
  check "line $((n + 1)): the settings log has its location" \
    logged "^$(address "$n") settings: .*location \"Site 2, till $n\""
done
check "line 21: the printer that went silent failed, naming the step" \
  grep -q '"line":21,.*"outcome":"failed",.*"why":"no reply while waiting for ' "$work/run.json"
check "and the settings log never had it" bash -c "! grep -q '^$(address 20) settings' '$work/jobs/settings.log'"
for n in $(seq 21 30); do
  check "line $((n + 1)): unchanged" test "$(outcome $((n + 1)))" = unchanged
done
check "line 32: not found" test "$(outcome 32)" = "not found"
check "line 33: refused, naming the cell" \
  grep -q '^{"column":"ping","line":33,.*"outcome":"refused","why":"\\"maybe\\" is neither on nor off"}' "$work/run.json"
check "line 34: refused, an address another printer has" \
  grep -q "^{\"column\":\"address\",\"line\":34,.*\"outcome\":\"refused\",\"why\":\"$(address 33) is already the address of the printer $(mac 33);" "$work/run.json"
check "lines 35 and 36: refused, one address for two printers" \
  test "$(grep -c '"why":"the same address as on line 3[56]"' "$work/run.json")" -eq 2
# A mover may be logged twice: once it holds its new settings, once it answers there.
check "nineteen printers took new settings: ten moves, nine locations" \
  test "$(grep ' settings: ' "$work/jobs/settings.log" | cut -d' ' -f1 | sort -u | wc -l)" -eq 19
check "every row told once" test "$(wc -l <"$work/run.json")" -eq 35
check "JSON rows in the file's order, however the printers finished" \
  test "$(grep -o '"line":[0-9]*' "$work/run.json" | cut -d: -f2 | tr '\n' ' ')" = "$(seq 2 36 | tr '\n' ' ')"

# Two printers trade addresses while a tenth of the datagrams is lost: each
# one's acknowledgements reach its own exchange, though for a while both
# records hold one address.
start_sim 2 --jobs "$work/swap" --loss 10 --seed 7
printf 'mac,address\n%s,%s\n%s,%s\n' "$(mac 1)" "$(address 2)" "$(mac 2)" "$(address 1)" >"$work/swap.csv"
"$cli" configure --plan "$work/swap.csv" --interface 127.0.0.1 --force >"$work/swap.txt"
check "a plan swapping two printers' addresses exits 0" test $? -eq 0
check "the first moved to the second's address" \
  grep -qx "line 2  $(mac 1)  moved: address: $(address 1) -> $(address 2)" "$work/swap.txt"
check "and the second to the first's" \
  grep -qx "line 3  $(mac 2)  moved: address: $(address 2) -> $(address 1)" "$work/swap.txt"

# Every refusal of a row as read, in the command line's words.
cat >"$work/bad.csv" <<'ROWS'
mac,address,dhcp,location
0026AB000001,10.0.0.1
0026AB00000G,10.0.0.2
0026AB000003,10.0.0.300
0026AB000004,,maybe
0026AB000005,,,日本
,10.0.0.6
0026AB000007,10.0.0.7,off,x,extra
0026AB000008,10.0.0.8
0026ab000008,10.0.0.9
0026AB000010,10.0.0.1
ROWS
printf '0026AB000012,,,%s
' "$(head -c 257 /dev/zero | tr '\0' a)" >>"$work/bad.csv"
printf '0026AB000013,,,Caisse\0 3\n0026AB000014,,,"Caisse\n3"\n' >>"$work/bad.csv"
"$cli" configure --plan "$work/bad.csv" --interface 127.0.0.1 --wait 0.2 --dry-run >"$work/bad.txt"
while IFS= read -r told; do
  check "told: $told" grep -qxF -- "$told" "$work/bad.txt"
done <<'TOLD'
line 2  -  refused (address: the same address as on line 11)
line 3  -  refused (MAC: not a MAC address of twelve hexadecimal digits)
line 4  -  refused (address: "10.0.0.300" cannot be read as an IPv4 address)
line 5  -  refused (dhcp: "maybe" is neither on nor off)
line 6  -  refused (location: holds "日", a character the printer cannot store (Windows-1252))
line 7  -  refused (MAC: empty: the row names no printer)
line 8  -  refused (more cells than the header has columns)
line 9  -  refused (MAC: the same printer as on line 10)
line 10  -  refused (MAC: the same printer as on line 9)
line 11  -  refused (address: the same address as on line 2)
line 12  -  refused (location: is 257 bytes long; the printer stores 256 at most)
line 13  -  refused (location: holds the control character 0x00, which the printer would not keep as text)
TOLD
check "a quoted line break in a text cell is taken" grep -q '^line 14  0026AB000014  not found' "$work/bad.txt"

# A plan as a French spreadsheet saves it: Windows-1252, semicolons.
printf 'MAC;location\r\n0026AB000001;Caisse \xE9t\xE9\r\n0026AB000002;"Caisse; 2"\r\n' >"$work/fr.csv"
"$cli" configure --plan "$work/fr.csv" --interface 127.0.0.1 --wait 1 --dry-run >"$work/fr.txt" 2>"$work/fr.err"
check "Windows-1252 and semicolons: read" grep -qF 'line 2  0026AB000001  would change: location: "Caisse 1" -> "Caisse été"' "$work/fr.txt"
check "a quoted semicolon is the cell's own" grep -qF -- '-> "Caisse; 2"' "$work/fr.txt"
check "and the encoding said" grep -q 'fr.csv (read as Windows-1252: the file is not valid UTF-8)$' "$work/fr.err"
printf '\xEF\xBB\xBFMAC,location\r\n' >"$work/empty.csv"
"$cli" configure --plan "$work/empty.csv" --interface 127.0.0.1 --wait 0.2 --dry-run >/dev/null 2>"$work/empty.err"
check "a plan without rows: exit 2" test $? -eq 2
check "saying so" grep -q 'empty.csv: line 1: a header but no row' "$work/empty.err"

check "no progress on a pipe" bash -c "! grep -q 'searching:\|rows done' '$work/fr.err'"
if command -v script >/dev/null; then
  script -qec "$cli configure --plan $work/fr.csv --interface 127.0.0.1 --wait 0.5 --dry-run" /dev/null >"$work/tty.out" 2>&1
  check "progress on a terminal: the search" grep -q 'searching: [0-9]* printers found' "$work/tty.out"
  check "progress on a terminal: the rows" grep -q 'plan: 2 of 2 rows done' "$work/tty.out"
fi

# In words each row is told once it is over: a row whose printer falls
# silent mid-exchange comes after one that was quick, though first in the file.
echo "$(address 1) silent-after=1" >"$work/states"
start_sim 2 --state-file "$work/states"
wait_for_line "$work/sim.out" "$(address 1) state: silent-after=1"
printf 'mac,location\n%s,slow\n%s,quick\n' "$(mac 1)" "$(mac 2)" >"$work/order.csv"
"$cli" configure --plan "$work/order.csv" --interface 127.0.0.1 --timeout 0.5 >"$work/order.txt"
check "the quick row is told first" \
  test "$(cut -c1-7 "$work/order.txt" | tr '\n' ' ')" = "line 3  line 2  "

[ "$failures" -eq 0 ]
