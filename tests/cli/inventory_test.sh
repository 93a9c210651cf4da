#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# receiptnet-cli discover as an inventory: --csv for a spreadsheet, and the
# mark on printers outside the subnet of the interface they answered on;
# configure's checks of a new address against the same subnets and printers.
# Runs inside a private network namespace (ctest starts it through
# scripts/in-netns.sh).   usage: inventory_test.sh CLI SIM
. "$(dirname "$0")/../support/sim_session.sh"
begin_sim_test "$1" "$2"

# A second address on the namespace's own loopback, with a subnet of its own.
ip addr add 127.1.0.1/16 dev lo

start_sim 2 --model 'TM-"T88",V'
"$cli" configure --printer 127.0.0.3 --location "=SUM(A1)" --administrator "Zoë" >/dev/null
"$cli" discover --interface 127.0.0.1 --wait 1 --csv >"$work/list.csv"
check "discover --csv exits 0" test $? -eq 0
header=$(head -n 1 "$work/list.csv")
check "UTF-8's mark, then one header line of the --json field names, then reachable and complete" \
  test "$header" = $'\xEF\xBB\xBFLocalIP,IP,SerialNumber,HardwareVersion,SoftwareVersion,MACAddress,PrinterID,PrinterType,ROMVersion,ModelName,IPFlags,IPAddress,SubnetMask,Gateway,Location,Administrator,hardwareVersionNumber,softwareVersionNumber,reachable,complete\r'
check "a line per printer, each ending CR LF" test "$(grep -c $'\r$' "$work/list.csv")" -eq 3
check "a text with quotes and a comma is quoted, its quotes doubled" \
  grep -q '^127.0.0.1,127.0.0.2,RNSM000001,1.00,2.10,0026AB000001,32,1,5,"TM-""T88"",V",' "$work/list.csv"
check "a printer text a spreadsheet would compute is kept as text, in UTF-8" \
  grep -q ",'=SUM(A1),Zoë,1,2562,true,true"$'\r$' "$work/list.csv"

"$cli" discover --interface 127.0.0.1 --wait 1 --csv --no-bom >"$work/bare.csv"
check "--no-bom: the same file without the mark" cmp <(tail -c +4 "$work/list.csv") "$work/bare.csv"

# The inventory used unedited as a plan changes nothing, whatever its texts.
"$cli" configure --printer 127.0.0.2 --location "'Caisse" --administrator "''=x" >/dev/null
"$cli" discover --interface 127.0.0.1 --wait 1 --csv >"$work/list.csv"
"$cli" configure --plan "$work/list.csv" --interface 127.0.0.1 --wait 1 --dry-run >"$work/same.txt"
check "an inventory as a plan: exit 0" test $? -eq 0
check "an inventory as a plan: every row unchanged" \
  test "$(grep -c '  unchanged$' "$work/same.txt")" -eq 2 -a "$(wc -l <"$work/same.txt")" -eq 2

"$cli" discover --interface 127.0.0.1 --wait 1 --csv --json >/dev/null 2>&1
check "--csv with --json is refused with exit code 2" test $? -eq 2

"$cli" discover --interface 127.0.0.1 --wait 1 --json >"$work/list.json"
check "--json marks printers in the interface's subnet reachable" test "$(grep -c '"reachable":true' "$work/list.json")" -eq 2
"$cli" discover --interface 127.1.0.1 --target 127.0.0.2 --no-broadcast --wait 1 --json >"$work/far.json"
check "and one answering an interface of another subnet not" grep -q '"IP":"127.0.0.2".*"reachable":false' "$work/far.json"
"$cli" discover --interface 127.1.0.1 --target 127.0.0.2 --no-broadcast --wait 1 >"$work/far.txt"
check "the text line says so" \
  grep -q '  via 127.1.0.1  (outside the subnet of 127.1.0.1: print jobs to it will likely fail)$' "$work/far.txt"

start_sim 3
"$cli" configure --printer 127.0.0.2 --ip 127.0.0.3 >"$work/out" 2>"$work/err"
check "configure refuses an address another printer answers at: exit 2" test $? -eq 2
check "naming that printer and the way out" \
  grep -qx 'receiptnet-cli configure: 127.0.0.3 is already the address of the printer 0026AB000002; --force gives it all the same' "$work/err"
check "and the printer was not touched" test ! -s "$work/out"
"$cli" configure --printer 127.0.0.2 --interface 127.1.0.1 --ip 127.0.0.50 >"$work/out" 2>"$work/err"
check "an address outside the subnet it answered on is given" grep -q '^Moved 127.0.0.2 to 127.0.0.50' "$work/out"
check "with a warning" grep -qx 'receiptnet-cli configure: warning: 127.0.0.50 is outside the subnet of the interface 127.1.0.1 that 127.0.0.2 answered on: print jobs will likely not reach it there' "$work/err"
"$cli" configure --printer 127.0.0.4 --ip 127.0.0.3 --force >"$work/out" 2>"$work/err"
check "--force gives a taken address all the same" grep -q '^Moved 127.0.0.4 to 127.0.0.3' "$work/out"

[ "$failures" -eq 0 ]
