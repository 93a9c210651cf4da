#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# What a new user types first, with no display and no runtime folder (as
# root on a console): every program answers --help and --version, refuses
# what it does not take with exit code 2 and a message naming it, and says
# nothing else on standard error. Runs inside a private network namespace
# (the simulator binds loopback addresses).
#   program_arguments_test.sh VERSION RECEIPTNET CLI SIM
. "$(dirname "$0")/../support/sim_session.sh"
begin_sim_test "$3" "$4"
version=$1 app=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_RUNTIME_DIR

printf 'mac,location\n0026AB000001,x\n' >"$work/plan.csv"
printf 'mac,location\n\n0026AB000001,"open\n' >"$work/open.csv"
printf 'address,location\n' >"$work/header.csv"

# exit code | stream the text is on | text (a fixed string) | program and arguments
cases=$(cat <<ROWS
0|out|receiptnet $version|$app --version
0|out|--demo|$app --help
2|err|receiptnet: unexpected argument 'extra'|$app extra
2|err|Usage: receiptnet [options]|$app --bogus
0|out|receiptnet-cli $version|$cli --version
0|out|--watch [SECONDS]    Keep listening|$cli discover --help
0|out|Usage: receiptnet-cli preview [options] JOBFILE|$cli preview --help
0|out|receiptnet-cli $version|$cli print --version
2|err|Unknown option 'bogus'|$cli print --bogus
2|err|Usage: receiptnet-cli configure [options]|$cli configure --bogus
0|out|--plan FILE --dry-run|$cli configure --help
0|out|Usage: receiptnet-cli configure --plan [options]|$cli configure --plan FILE --help
0|out|Usage: receiptnet-cli discover [options]|$cli help discover
2|err|receiptnet-cli: unknown command 'bogus'|$cli help bogus
2|err|receiptnet-cli configure: the address cannot be read as an IPv4 address|$cli configure --printer 127.0.0.2 --ip 999.1.1.1
2|err|receiptnet-cli configure: the gateway cannot be read as an IPv4 address|$cli configure --printer 127.0.0.2 --gateway 10.0.0
2|err|--interface needs a dotted IPv4 address, not "nonsense"|$cli discover --interface nonsense
2|err|--quiet needs a number, not "abc"|$cli discover --quiet abc
2|err|--quiet is out of range: -1|$cli discover --quiet -1
2|err|receiptnet-cli discover: --wait needs a number of seconds|$cli discover --wait -1
2|err|receiptnet-cli discover: not an IPv4 address, block or range: 127.0.0|$cli discover --target 127.0.0
2|err|receiptnet-cli discover: a prefix length is 0 to 32: 127.0.0.1/33|$cli discover --target 127.0.0.1/33
2|err|receiptnet-cli discover: a range runs from its lower address to its higher: 127.0.0.3-127.0.0.1|$cli discover --target 127.0.0.3-127.0.0.1
2|err|receiptnet-cli print: --timeout needs a number of seconds above 0, up to 3600|$cli print --printer 127.0.0.2 --cut --timeout inf
2|err|receiptnet-cli print: --job-bound needs a number of seconds above 0, up to 86400|$cli print --printer 127.0.0.2 --cut --job-bound 86401
2|err|receiptnet-cli status: --timeout needs a number of seconds up to 3600|$cli status --printer 127.0.0.2 --timeout nan
2|err|receiptnet-cli configure: --move-wait needs a number of seconds up to 3600|$cli configure --printer 127.0.0.2 --move-wait 0
2|err|receiptnet-cli configure --plan: --wait needs a number of seconds|$cli configure --plan $work/plan.csv --wait x
2|err|receiptnet-cli configure --plan: $work/open.csv: line 3: a quote is never closed|$cli configure --plan $work/open.csv
2|err|receiptnet-cli configure --plan: $work/header.csv: line 1: the header names no MAC column|$cli configure --plan $work/header.csv
0|out|receiptnet-sim $version|$sim --version
0|out|--printers N|$sim --help
2|err|receiptnet-sim: unknown option: --bogus|$sim --bogus
2|err|Usage: receiptnet-sim [OPTION]...|$sim --bogus
2|err|--printers needs at least 1|$sim --printers 0
2|err|--printers expects a whole number, not "abc"|$sim --printers abc
ROWS
)
while IFS='|' read -r code stream text command; do
  # shellcheck disable=SC2086 # the command line is split as written
  $command >"$work/out" 2>"$work/err"
  status=$?
  shown=${command##*/}
  check "$shown: exit $code (got $status)" test "$status" -eq "$code"
  check "$shown: says \"$text\"" grep -qF -- "$text" "$work/$stream"
  [ "$code" -eq 0 ] && check "$shown: nothing on standard error" test ! -s "$work/err"
done <<<"$cases"

# A plan runs once: its help offers no --watch, and --watch is refused as
# any option a command does not take.
"$cli" configure --plan FILE --help >"$work/out"
check "the plan's help does not offer --watch" bash -c "! grep -q -- '--watch' '$work/out'"
"$cli" configure --plan "$work/plan.csv" --watch 2>"$work/err"
check "--watch with --plan is an unknown option" grep -qF "Unknown option 'watch'" "$work/err"

# With no display the window says so in one line, with no advice to reinstall.
"$app" >"$work/out" 2>"$work/err"
check "receiptnet with no display exits 1 (got $?)" test $? -eq 1
check "saying so in one line" test "$(wc -l <"$work/err")" -eq 1
check "  that names the display" grep -q '^receiptnet: no display' "$work/err"

# Numbers are read and written with a point, whatever the locale.
if locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  LC_ALL=fr_FR.UTF-8 "$cli" discover --interface 127.0.0.1 --wait 0.3 >/dev/null 2>"$work/err"
  check "under a French locale --wait 0.3 is taken and written back with a point" \
    grep -qx 'No printer answered from 127.0.0.1 within 0.3 s.' "$work/err"
else
  echo "skip: no French locale on this machine to write numbers with a comma"
fi

# A bind error is this machine's trouble, not the user's: exit code 1,
# without sending to the help.
start_sim 1
"$sim" --printers 1 >/dev/null 2>"$work/err"
check "a simulator whose address is taken exits 1" test $? -eq 1
check "saying why" grep -q 'Address already in use' "$work/err"
check "and not as a usage error" bash -c "! grep -q -- '--help' '$work/err'"

[ "$failures" -eq 0 ]
