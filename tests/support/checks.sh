# SPDX-License-Identifier: Apache-2.0
# Sourced by the test scripts: check DESCRIPTION COMMAND... runs the command,
# prints "ok" or "FAIL" with the description and counts the failures in
# $failures, which the script ends on.
failures=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
