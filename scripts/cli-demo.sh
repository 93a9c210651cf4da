#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The demo on the command line, for a machine with no display: three
# simulated printers on loopback, a search from loopback, one print job, and
# the file the job landed in. Nothing leaves loopback: the search binds to
# 127.0.0.1 and the simulated printers hear loopback senders only.
#   scripts/cli-demo.sh [BUILD_DIR]    (default build/release)
set -euo pipefail
build=${1:-build/release}
# A fresh folder of this user's own, kept for looking at afterwards: a fixed
# name in the shared temporary folder could be another user's.
jobs=$(mktemp -d "${TMPDIR:-/tmp}/receiptnet-demo-XXXXXX")
sim="$build/sim/receiptnet-sim"
work=$(mktemp -d)
# The demo runs from a source tree (it needs the build), so it starts the
# simulator the way the script tests do rather than keeping its own copy.
. "$(dirname "$0")/../tests/support/sim_session.sh"
trap 'stop_sim; rm -rf "$work"' EXIT
start_sim 3 --jobs "$jobs" || { cat "$work/sim.out" >&2; echo "receiptnet-sim did not start" >&2; exit 1; }
echo "== simulated printers"
cat "$work/sim.out"
echo "== receiptnet-cli discover --interface 127.0.0.1"
"$build/cli/receiptnet-cli" discover --interface 127.0.0.1 --wait 1
printer=$(grep -m 1 -o '^127\.[0-9.]*' "$work/sim.out")
echo "== receiptnet-cli print --printer $printer --text ..."
"$build/cli/receiptnet-cli" print --printer "$printer" --text $'Impression de texte simple\nSur plusieurs lignes\n'
# The simulator writes a job's file once the connection has ended.
for _ in $(seq 50); do
  landed=$(ls -t "$jobs/$printer"-*.bin 2>/dev/null | head -n 1 || true)
  [ -n "$landed" ] && break
  sleep 0.1
done
echo "== the job landed in ${landed:-(no file: see $jobs)}"
