#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Every shell block of the README, taken from the README itself, runs as
# written under /bin/sh and under bash from the source folder, ends with exit
# code 0 and leaves no process of its own behind. Runs inside a private
# network namespace, with no display (the quick start then runs its command
# line demo) and a scratch HOME and TMPDIR for what the commands install or
# keep. The README's commands name build/release: another build is skipped.
#   readme_commands_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$(realpath "$1") build=$(realpath "$2")
. "$(dirname "$0")/../support/checks.sh"
[ "$build" = "$source_dir/build/release" ] || { echo "the README's commands use build/release, not $build"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$work/home" "$work/tmp"

# One file per ```sh block. The line that runs the whole test suite is left
# out: this test is part of it.
awk -v dir="$work" '
  /^```sh$/ { n++; file = sprintf("%s/block%d.sh", dir, n); printf "" > file; next }
  /^```/ { file = ""; next }
  file != "" && /scripts\/test\.sh/ { print "left out (runs this test too): " $0 > "/dev/stderr"; next }
  file != "" { print > file }
' "$source_dir/README.md"
blocks=("$work"/block*.sh)
check "the README has shell blocks" test -s "${blocks[0]}"

for block in "${blocks[@]}"; do
  for shell in sh bash; do
    name="$(head -n 1 "$block" | cut -c 1-60)... under $shell"
    # A session of its own, so that whatever the block leaves running is found.
    (cd "$source_dir" && HOME=$work/home TMPDIR=$work/tmp timeout 600 setsid -w \
       sh -c 'echo $$ >"$1"; shift; exec "$@"' session "$work/session" "$shell" "$block") \
      >"$work/out" 2>&1
    status=$?
    check "$name: exit 0 (got $status)" test "$status" -eq 0 || cat "$work/out"
    left=$(pgrep -s "$(cat "$work/session")" | tr '\n' ' ')
    check "$name: leaves nothing running ($left)" test -z "$left"
    for pid in $left; do kill "$pid"; done
  done
done

[ "$failures" -eq 0 ]
