#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what is missing, builds, and runs every test of the optimised
# build. With --full, the same tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short bounded fuzzing run (what CI runs).
# Tests that open sockets put themselves in a private network namespace
# (scripts/in-netns.sh), so nothing leaves this machine's loopback.
#   scripts/test.sh [--full] [CTEST_ARGS...]    e.g. scripts/test.sh -L unit
set -euo pipefail
cd "$(dirname "$0")/.."
full=false
if [ "${1:-}" = --full ]; then
  full=true
  shift
fi
fuzz_seconds=${RECEIPTNET_FUZZ_SECONDS:-60}

bash scripts/install-deps.sh

echo "== optimised build and tests"
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release -j2 "$@"
$full || { echo "== all tests passed"; exit 0; }

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize -j2 "$@"

echo "== fuzzing for ${fuzz_seconds} s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target reply_handler_fuzz bmp_reader_fuzz form_texts_fuzz receipt_renderer_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Most of the time goes to what the network sends; the picture reader only
# ever reads our own resource.
fuzz() { # name seconds max_len
  mkdir -p "$work/$1"
  cp "fuzz/corpus/${1%_fuzz}"/* "$work/$1"/
  # The last line is not always the summary (LeakSanitizer may end with a
  # blank line), so the summary is picked out; a failure shows its report.
  if ! build/fuzz/fuzz/"$1" -max_total_time="$2" -max_len="$3" -rss_limit_mb=2048 \
    -artifact_prefix="$work/$1-" "$work/$1" >"$work/$1.log" 2>&1; then
    tail -n 60 "$work/$1.log"
    return 1
  fi
  grep -m 1 '^Done [0-9]* runs' "$work/$1.log" || tail -n 5 "$work/$1.log"
}
fuzz reply_handler_fuzz $((fuzz_seconds * 3 / 4)) 400
fuzz bmp_reader_fuzz $((fuzz_seconds / 4)) 4096
# The form text reader reads only built-in resources; a short run keeps it honest.
fuzz form_texts_fuzz 10 4096
# Print jobs come from any client of the print port; a short run of the
# renderer over them.
fuzz receipt_renderer_fuzz 10 8192
echo "== all tests passed"
