#!/usr/bin/env bash
# The demo on the command line, for a machine with no display: three
# simulated printers on loopback, a search from loopback, one print job, and
# the file the job landed in. Nothing leaves loopback: the search binds to
# 127.0.0.1 and the simulated printers hear loopback senders only.
#   scripts/cli-demo.sh [BUILD_DIR]    (default build/release)
set -euo pipefail
build=${1:-build/release}
jobs="${TMPDIR:-/tmp}/receiptnet-demo"
mkdir -p "$jobs"
listing=$(mktemp)
"$build/sim/receiptnet-sim" --printers 3 --jobs "$jobs" >"$listing" &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -f "$listing"' EXIT
# The simulator lists its printers once they answer; give it five seconds.
for _ in $(seq 50); do
  [ "$(wc -l <"$listing")" -ge 3 ] && break
  kill -0 "$sim" 2>/dev/null || { echo "receiptnet-sim did not start" >&2; exit 1; }
  sleep 0.1
done
echo "== simulated printers"
cat "$listing"
echo "== receiptnet-cli discover --interface 127.0.0.1"
"$build/cli/receiptnet-cli" discover --interface 127.0.0.1 --wait 1
printer=$(head -n 1 "$listing" | cut -d' ' -f1)
echo "== receiptnet-cli print --printer $printer --text ..."
"$build/cli/receiptnet-cli" print --printer "$printer" --text $'Impression de texte simple\nSur plusieurs lignes\n'
# The simulator writes a job's file once the connection has ended.
for _ in $(seq 50); do
  landed=$(ls -t "$jobs/$printer"-*.bin 2>/dev/null | head -n 1 || true)
  [ -n "$landed" ] && break
  sleep 0.1
done
echo "== the job landed in ${landed:-(no file: see $jobs)}"
