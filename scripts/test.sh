#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the optimised build,
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and a
# short bounded fuzzing run. Tests that open sockets put themselves in a
# private network namespace (scripts/in-netns.sh), so nothing leaves this
# machine's loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${RECEIPTNET_FUZZ_SECONDS:-60}

bash scripts/install-deps.sh

echo "== optimised build and tests"
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release -j2

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize -j2

echo "== fuzzing the receive path for ${fuzz_seconds} s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target reply_handler_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/reply_handler/* "$work"/
build/fuzz/fuzz/reply_handler_fuzz -max_total_time="$fuzz_seconds" -max_len=400 \
  -artifact_prefix="$work/" "$work" 2>&1 | tail -n 3
echo "== all tests passed"
