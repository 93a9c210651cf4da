#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# receiptnet-cli as a script uses it, against simulated printers.
# Runs inside a private network namespace (ctest starts it through
# scripts/in-netns.sh).   usage: cli_test.sh CLI SIM
. "$(dirname "$0")/../support/sim_session.sh"
begin_sim_test "$1" "$2"

start_printers() { start_sim 2 --jobs "$work/jobs"; } # 127.0.0.2 and .3

start_printers

check "the simulator says it made the missing job folder" grep -q "made the job folder $work/jobs" "$work/sim.out"

"$cli" discover --interface 127.0.0.1 --wait 0.5 --json >"$work/found.json" 2>"$work/found.err"
check "discover exits 0" test $? -eq 0
check "discover lists both printers in JSON" test "$(grep -c '"IP":"127.0.0.[23]"' "$work/found.json")" -eq 2
# Qt writes an object's keys in alphabetical order, record fields (capitals) first.
check "every record field is named as in the record" \
  grep -q '"IP":"127.0.0.2",.*"LocalIP":"127.0.0.1",.*"SerialNumber":' "$work/found.json"
check "versions as the text line writes them, the numbers kept beside" \
  grep -q '"HardwareVersion":"1.00",.*"SoftwareVersion":"2.10",.*"hardwareVersionNumber":1,.*"softwareVersionNumber":2562' "$work/found.json"

"$cli" discover --interface 127.0.0.1 --wait 0.5 >"$work/found.txt"
check "discover prints one line per printer, caption first" \
  grep -q '^Caisse 1 (TM-T88V, 127.0.0.2)  MAC 0026AB000001' "$work/found.txt"

stop_sim
"$cli" discover --interface 127.0.0.1 --wait 0.2 >"$work/none.out" 2>"$work/none.err"
check "with no printer, nothing on standard output" test ! -s "$work/none.out"
check "and a word on standard error" grep -qx 'No printer answered from 127.0.0.1 within 0.2 s.' "$work/none.err"
start_printers

"$cli" discover --interface 192.0.2.1 --wait 0.1 >/dev/null 2>"$work/err"
check "an address that is not ours exits 1" test $? -eq 1
check "with the socket error on standard error, naming the address" \
  grep -qx 'receiptnet-cli discover: 192.0.2.1: Erreur de socket # 10049' "$work/err"

"$cli" print --printer 127.0.0.2 --text "$(printf 'Café\nligne 2')" >"$work/out"
check "print --text reports the bytes" grep -qx '15 bytes sent to 127.0.0.2:9100' "$work/out"
check "the printer got CR LF, Windows-1252 and a last line feed" \
  cmp -s "$work/jobs/127.0.0.2-0001.bin" <(printf 'Caf\xe9\r\nligne 2\r\n')
"$cli" print --printer 127.0.0.2 --bitmap >/dev/null
check "print --bitmap sends the 882-byte raster command" test "$(stat -c %s "$work/jobs/127.0.0.2-0002.bin")" -eq 882

"$cli" print --printer 127.0.0.9 --cut >/dev/null 2>"$work/err"
check "a refused connection exits 1" test $? -eq 1
check "with the 10061 message" grep -qx 'Connexion refusée.' "$work/err"
check "naming the printer" grep -q '^receiptnet-cli print: 127.0.0.9:9100: ' "$work/err"

"$cli" print --printer 127.0.0.2 --cut --drawer 2>/dev/null
check "two jobs at once are refused with exit code 2" test $? -eq 2

for wait in nan inf -1; do
  "$cli" discover --interface 127.0.0.1 --wait "$wait" >/dev/null 2>&1
  check "--wait $wait is refused with exit code 2" test $? -eq 2
done

restart_printers() { start_sim 2 "$@"; } # the same two printers, other options

# A printer that reports its status and reads at its print speed: the whole
# job arrives, and only then is it reported sent.
restart_printers --jobs "$work/slow" --talk-back --read-rate 400000
long_text=$(head -c 120000 /dev/zero | tr '\0' 'x')
"$cli" print --printer 127.0.0.2 --text "$long_text" >"$work/out"
check "a talking, slow printer: all 120002 bytes (with the last CR LF) reported sent" grep -qx '120002 bytes sent to 127.0.0.2:9100' "$work/out"
check "and all of them arrived" test "$(stat -c %s "$work/slow/127.0.0.2-0001.bin")" -eq 120002

# Printers that hang up, a printer reading slowly (it answers its
# connection, so --timeout does not end its job), and one slower than
# --job-bound allows. One row each:
# simulator habits | print options | exit code | the line it prints (standard
# output when it exits 0, else the last line on standard error).
mib="$work/mib.bin"
head -c 1048576 /dev/zero | tr '\0' 'z' >"$mib"
reset_text='Connexion réinitialisée par le correspondant.'
while IFS='|' read -r habits options status line; do
  restart_printers --jobs "$work/habits" $habits
  # shellcheck disable=SC2086 # the options are words
  "$cli" print --printer 127.0.0.2 $options >"$work/out" 2>"$work/err"
  got=$?
  shown=$( [ "$got" -eq 0 ] && cat "$work/out" || tail -n 1 "$work/err")
  check "sim $habits, print $options: exit $status ($got), '$line'" test "$got" -eq "$status" -a "$shown" = "$line"
done <<EOF_ROWS
--reset-at-end|--text hello|0|7 bytes sent to 127.0.0.2:9100
--reset-at-end|--cut|0|3 bytes sent to 127.0.0.2:9100
--reset-at-end|--file $mib|0|1048576 bytes sent to 127.0.0.2:9100
--reset-after 1000|--file $mib|1|$reset_text
--close-after 1000|--file $mib|1|$reset_text
--read-rate 400000|--file $mib --timeout 1|0|1048576 bytes sent to 127.0.0.2:9100
--read-rate 1|--file $mib --timeout 1 --job-bound 3|1|Délai de connexion dépassé.
EOF_ROWS

# A stop signal cuts the job: the command says which, and the printer sees
# the connection reset rather than an ordinary end of job.
for signal in INT TERM; do
  restart_printers --jobs "$work/stopped-$signal" --read-rate 200000
  "$cli" print --printer 127.0.0.2 --file "$mib" >"$work/out" 2>"$work/err" &
  cli_pid=$!
  for _ in $(seq 100); do compgen -G "$work/stopped-$signal/.arriving-*" >/dev/null && break; sleep 0.1; done
  sleep 0.3
  kill -"$signal" "$cli_pid"; wait "$cli_pid"
  check "SIG$signal cuts the job with exit 1" test $? -eq 1
  check "and names the job cut" \
    grep -qE '^receiptnet-cli print: stopped; the job to 127.0.0.2:9100 was cut after [0-9]+ of its 1048576 bytes were acknowledged, and its connection reset$' "$work/err"
  for _ in $(seq 100); do grep -q 'the client reset' "$work/sim.out" && break; sleep 0.1; done
  check "the printer saw the reset" grep -qx '127.0.0.2-0001.bin: the client reset the connection, the job is incomplete' "$work/sim.out"
done

# Controls of both ranges in a printer's text: ESC, and 0x9D, which
# Windows-1252 leaves undefined and so decodes to the C1 control U+009D.
restart_printers --model "$(printf 'TM\x1b[2J\x9d\x7fX')"
controls=$(printf '[\x01-\x08\x0b-\x1f\x7f]\|\xc2[\x80-\x9f]')
"$cli" discover --interface 127.0.0.1 --wait 0.5 >"$work/found.txt"
check "the listing shows each control as ?" grep -q '(TM?\[2J??X, 127.0.0.2)' "$work/found.txt"
check "and holds none" bash -c "! LC_ALL=C grep -q '$controls' '$work/found.txt'"
"$cli" discover --interface 127.0.0.1 --wait 0.5 --json >"$work/found.json"
check "JSON escapes controls of both ranges" grep -q '"ModelName":"TM\\u001b\[2J\\u009d\\u007fX"' "$work/found.json"
check "and holds none" bash -c "! LC_ALL=C grep -q '$controls' '$work/found.json'"

# Configuration as the dialog's OK builds it, carried through the exchange.
restart_printers --jobs "$work/configured"
"$cli" configure --printer 127.0.0.2 --location Comptoir >"$work/out"
check "configure reports the change" grep -qx 'Configured 127.0.0.2 (Location).' "$work/out"
"$cli" configure --printer 127.0.0.2 --location Comptoir >"$work/out"
check "asked again, there is nothing to change" \
  grep -qx 'Nothing to change on 127.0.0.2: it already has the settings asked for.' "$work/out"
"$cli" configure --printer 127.0.0.3 --administrator Marie --ip 127.0.0.60 --gateway 127.0.0.254 --json >"$work/moved.json"
check "a move is checked at the new address" grep -qx '{"address":"127.0.0.60","answeredThere":true,"asAsked":true,"changes":\["Administrator","TCP/IP"\],"outcome":"moved","printer":"127.0.0.3"}' "$work/moved.json"
sleep 0.5 # the simulator looks at its printers' settings a few times a second
moved_line='127.0.0.3 settings: answers at 127.0.0.60; address 127.0.0.60 mask 255.0.0.0 gateway 127.0.0.254; DHCP off APIPA off PING on; location "Caisse 2"; administrator "Marie"'
check "the simulator shows the printer's new settings" grep -qxF "$moved_line" "$work/sim.out"
check "and keeps them in its settings log" grep -qxF "$moved_line" "$work/configured/settings.log"
check "the location change too" grep -q '^127.0.0.2 settings: .*; location "Comptoir"' "$work/configured/settings.log"
"$cli" print --printer 127.0.0.60 --cut >"$work/out"
check "the moved printer prints at its new address" grep -qx '3 bytes sent to 127.0.0.60:9100' "$work/out"
"$cli" configure --printer 127.0.0.2 --mask 255.0.0.O 2>"$work/err"
check "an unreadable mask exits 2" test $? -eq 2
check "naming the setting, in English" grep -qx 'receiptnet-cli configure: the subnet mask cannot be read as an IPv4 address: four numbers separated by dots, for example 192.168.1.50' "$work/err"
"$cli" configure --printer 127.0.0.2 --ping maybe 2>/dev/null
check "a switch that is neither on nor off exits 2" test $? -eq 2
"$cli" configure --printer 127.0.0.9 --location x --timeout 0.3 2>"$work/err"
check "a silent printer times out with exit 1" test $? -eq 1
check "naming the step awaited" \
  grep -qx 'receiptnet-cli configure: no reply from 127.0.0.9 within 1 s while waiting for its identity reply' "$work/err"

# Printers as real networks show them: every answer twice, probes answered
# three times, and a move that takes the printer a moment to apply.
restart_printers --duplicate-answers --probe-answers 3 --apply-delay 1500
"$cli" configure --printer 127.0.0.2 --interface 127.0.0.1 --location X >"$work/out" 2>"$work/err"
check "answers that come twice configure the location alone" grep -qx 'Configured 127.0.0.2 (Location).' "$work/out"
"$cli" configure --printer 127.0.0.3 --interface 127.0.0.1 --ip 127.0.0.61 >"$work/out" 2>"$work/err"
check "and move a printer that answers there once it has applied it" \
  grep -qx 'Moved 127.0.0.3 to 127.0.0.61 (TCP/IP); it answers there with the settings asked for.' "$work/out"
"$cli" configure --printer 127.0.0.61 --interface 127.0.0.1 --ip 127.0.0.62 --move-wait 0.5 >"$work/out" 2>"$work/err"
check "a move-wait shorter than the printer takes exits 1" test $? -eq 1
check "saying so" grep -qx 'Moved 127.0.0.61 to 127.0.0.62 (TCP/IP); it did not answer there within 0.5 s.' "$work/out"
"$cli" configure --printer 127.0.0.2 --interface 127.0.0.1 --ping off >"$work/out" 2>"$work/err"
check "new TCP/IP settings at the same address are configured, not moved" \
  grep -qx 'Configured 127.0.0.2 (TCP/IP); it answers there with the settings asked for.' "$work/out"

# Texts the printer cannot store whole are refused before anything is sent,
# as a plan refuses the same cells. One row each: option | the message.
while IFS='|' read -r option text message; do
  "$cli" configure --printer 127.0.0.2 --interface 127.0.0.1 "$option" "$text" >"$work/out" 2>"$work/err"
  got=$?
  check "configure $option with ${message%% *}...: exit 2 ($got)" test "$got" -eq 2
  check "saying '$message'" grep -qx "receiptnet-cli configure: $option $message" "$work/err"
done <<EOF_ROWS
--location|Kasse 日本|holds "日", a character the printer cannot store (Windows-1252)
--location|✓ check|holds "✓", a character the printer cannot store (Windows-1252)
--administrator|$(head -c 300 /dev/zero | tr '\0' 'a')|is 300 bytes long; the printer stores 256 at most
--location|$(printf 'Caisse\0333')|holds the control character 0x1B, which the printer would not keep as text
EOF_ROWS
"$cli" configure --printer 127.0.0.2 --interface 127.0.0.1 --location "Caisse é €" >"$work/out" 2>"$work/err"
check "a text Windows-1252 holds is configured" grep -qx 'Configured 127.0.0.2 (Location).' "$work/out"

# Each printer answers the probe a million times: replies come faster than
# they are handled for far longer than the wait.
restart_printers --probe-answers 1000000
start=$(date +%s%N)
"$cli" discover --interface 127.0.0.1 --wait 1 >"$work/flooded.txt" 2>/dev/null
took_ms=$(( ($(date +%s%N) - start) / 1000000 ))
check "--wait 1 under a flood of replies ends within 4 s (took $took_ms ms)" test "$took_ms" -lt 4000
check "and lists the printer it heard" grep -q '^127.0.0.2  MAC' "$work/flooded.txt"

# Done when complete: the list is final long before the bound.
restart_printers
start=$(date +%s%N)
"$cli" discover --interface 127.0.0.1 --wait 10 --json >"$work/found.json"
took_ms=$(( ($(date +%s%N) - start) / 1000000 ))
check "discover ends once both records are complete, long before --wait 10 (took $took_ms ms)" test "$took_ms" -lt 5000
check "and marks each record complete" test "$(grep -c '"complete":true' "$work/found.json")" -eq 2
"$cli" discover --interface 127.0.0.1 --target 127.0.0.0/30 >"$work/both.txt"
check "answers to the broadcast and to a --target block list each printer once" test "$(wc -l <"$work/both.txt")" -eq 2

# A tenth of the datagrams lost each way: the resent queries complete every record.
restart_printers --loss 10
"$cli" discover --interface 127.0.0.1 --json >"$work/lossy.json"
check "with 10 % loss both records complete" test "$(grep -c '"complete":true' "$work/lossy.json")" -eq 2

# Printers behind a router never hear the broadcast; unicast targets reach them.
restart_printers --ignore-broadcasts
"$cli" discover --interface 127.0.0.1 --wait 0.5 >"$work/none.out" 2>/dev/null
check "printers that ignore broadcasts are not found by one" test ! -s "$work/none.out"
"$cli" discover --interface 127.0.0.1 --no-broadcast --target 127.0.0.2 --target 127.0.0.3/32 --json >"$work/targets.json"
check "--target finds them" test "$(grep -c '"complete":true' "$work/targets.json")" -eq 2
for refused in "--target 10.0.0.0/15" "--target 127.0.0.9-127.0.0.2" "--target 127.0.0.1/33" "--no-broadcast" \
               "--quiet -1" "--rate 0" "--watch 0"; do
  "$cli" discover --interface 127.0.0.1 $refused >/dev/null 2>&1
  check "discover $refused exits 2" test $? -eq 2
done

# Watching: both printers reported once, then, the printers gone, silent
# after two searches without an answer; SIGINT ends it with exit code 0.
restart_printers
"$cli" discover --interface 127.0.0.1 --watch 0.2 --wait 0.3 --json >"$work/watch.out" 2>"$work/watch.err" &
watch_pid=$!
for _ in $(seq 50); do [ "$(grep -c '"added"' "$work/watch.out")" -eq 2 ] && break; sleep 0.1; done
stop_sim
for _ in $(seq 50); do [ "$(grep -c '"silent"' "$work/watch.out")" -eq 2 ] && break; sleep 0.1; done
kill -INT "$watch_pid"; wait "$watch_pid"
check "--watch ends on SIGINT with exit 0" test $? -eq 0
check "having reported each printer added once" test "$(grep -c '^{"event":"added","printer":{.*"LocalIP":' "$work/watch.out")" -eq 2
check "and each silent once it stopped answering" test "$(grep -c '^{"event":"silent"' "$work/watch.out")" -eq 2
check "one JSON object per line" test "$(wc -l <"$work/watch.out")" -eq 4
start_printers

"$sim" --printers 100000000 >/dev/null 2>"$work/err"
check "a fleet beyond the descriptors this process may open is refused up front" test $? -eq 2
check "saying how many it could take" grep -q 'needs more sockets than this process may open; at most' "$work/err"

stop_sim
# A fleet that takes a second or more to build, within this machine's limit.
fleet=$(( $(ulimit -Hn) - 1000 )); [ "$fleet" -gt 15000 ] && fleet=15000
"$sim" --printers "$fleet" >/dev/null 2>&1 &
sim_pid=$!
# Once SIGTERM (bit 0x4000 of the blocked set) is the simulator's to handle;
# on a loaded machine the program takes a while just to be loaded.
for _ in $(seq 100); do
  blocked=$(awk '/^SigBlk:/ { print $2 }' "/proc/$sim_pid/status" 2>/dev/null)
  [ -n "$blocked" ] && (( 0x$blocked & 0x4000 )) && break
  sleep 0.1
done
start=$(date +%s%N)
kill -TERM "$sim_pid"; wait "$sim_pid"
status=$?
took_ms=$(( ($(date +%s%N) - start) / 1000000 ))
check "SIGTERM while the fleet is built or running ends the simulator (exit $status, $took_ms ms)" \
  test "$status" -eq 0 -a "$took_ms" -lt 6000

# Printers that refuse every datagram: one line per printer with its count,
# from every command, not a line per datagram.
restart_printers --refusing
"$cli" configure --printer 127.0.0.2 --interface 127.0.0.1 --location x --timeout 0.3 >/dev/null 2>"$work/err"
check "configure tells a refusing printer's refusals on one line" \
  test "$(grep -c '^Protocol error' "$work/err")" -eq 1 -a "$(grep -c '^Protocol error from 127.0.0.2, [0-9]* times$' "$work/err")" -eq 1
printf 'mac,location\n0026AB000001,x\n' >"$work/refused.csv"
"$cli" configure --plan "$work/refused.csv" --interface 127.0.0.1 --wait 1 >/dev/null 2>"$work/err"
check "a plan tells each refusing printer once" \
  test "$(grep -c '^Protocol error from 127.0.0.2' "$work/err")" -eq 1 -a "$(grep -c '^Protocol error from 127.0.0.3' "$work/err")" -eq 1

[ "$failures" -eq 0 ]
