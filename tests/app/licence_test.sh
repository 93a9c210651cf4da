#!/usr/bin/env bash
# The project is under the Apache License 2.0: its text at the root, the
# README says so, and every source file carries the SPDX line that tools
# read the licence from.
#   licence_test.sh SOURCE_DIR
set -uo pipefail
source=$1
. "$(dirname "$0")/../support/checks.sh"

check "the licence's text is at the root" grep -q 'Apache License' "$source/LICENSE"
check "the README names the licence" grep -q 'Apache License 2.0' "$source/README.md"
missing=$(cd "$source" && git ls-files -- '*.cpp' '*.h' '*.h.in' '*.sh' '*.py' '*CMakeLists.txt' '.ci/run' \
  | xargs -r grep -L 'SPDX-License-Identifier: Apache-2.0' --)
check "every source file carries its SPDX line${missing:+; not: $(tr '\n' ' ' <<<"$missing")}" test -z "$missing"
[ "$failures" -eq 0 ]
