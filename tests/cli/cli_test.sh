#!/usr/bin/env bash
# receiptnet-cli as a script uses it, against simulated printers.
# Runs inside a private network namespace (ctest starts it through
# scripts/in-netns.sh).   usage: cli_test.sh CLI SIM
set -uo pipefail
cli=$1 sim=$2
work=$(mktemp -d)
failures=0
trap 'kill "$sim_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

start_printers() { # two printers, 127.0.0.2 and .3, listed once they answer
  "$sim" --printers 2 --jobs "$work/jobs" >"$work/sim.out" 2>&1 &
  sim_pid=$!
  for _ in $(seq 50); do grep -q 127.0.0.3 "$work/sim.out" && break; sleep 0.1; done
}

check() { # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

start_printers

"$cli" discover --interface 127.0.0.1 --wait 0.5 --json >"$work/found.json" 2>"$work/found.err"
check "discover exits 0" test $? -eq 0
check "discover lists both printers in JSON" test "$(grep -c '"IP": "127.0.0.[23]"' "$work/found.json")" -eq 2
check "every record field is named as in the record" grep -q '"LocalIP": "127.0.0.1", "IP": "127.0.0.2", "SerialNumber"' "$work/found.json"

"$cli" discover --interface 127.0.0.1 --wait 0.5 >"$work/found.txt"
check "discover prints one line per printer, caption first" \
  grep -q '^Caisse 1 (TM-T88V, 127.0.0.2)  MAC 0026AB000001' "$work/found.txt"

kill "$sim_pid"; wait "$sim_pid" 2>/dev/null
"$cli" discover --interface 127.0.0.1 --wait 0.2 >"$work/none.out" 2>"$work/none.err"
check "with no printer, nothing on standard output" test ! -s "$work/none.out"
check "and a word on standard error" grep -qx 'No printer answered from 127.0.0.1 within 0.2 s.' "$work/none.err"
start_printers

"$cli" discover --interface 192.0.2.1 --wait 0.1 >/dev/null 2>"$work/err"
check "an address that is not ours exits 1" test $? -eq 1
check "with the socket error on standard error" grep -qx 'Erreur de socket # 10049' "$work/err"

"$cli" print --printer 127.0.0.2 --text "$(printf 'Café\nligne 2')" >"$work/out"
check "print --text reports the bytes" grep -qx '13 bytes sent to 127.0.0.2:9100' "$work/out"
check "the printer got CR LF and Windows-1252" cmp -s "$work/jobs/127.0.0.2-0001.bin" <(printf 'Caf\xe9\r\nligne 2')
"$cli" print --printer 127.0.0.2 --bitmap >/dev/null
check "print --bitmap sends the 882-byte raster command" test "$(stat -c %s "$work/jobs/127.0.0.2-0002.bin")" -eq 882

"$cli" print --printer 127.0.0.9 --cut >/dev/null 2>"$work/err"
check "a refused connection exits 1" test $? -eq 1
check "with the 10061 message" grep -qx 'Connexion refusée.' "$work/err"

"$cli" print --printer 127.0.0.2 --cut --drawer 2>/dev/null
check "two jobs at once are refused with exit code 2" test $? -eq 2

[ "$failures" -eq 0 ]
