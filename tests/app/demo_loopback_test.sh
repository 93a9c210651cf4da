#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The demo sends nothing beyond loopback, even on a machine with a real
# interface and a default route: run inside a private network namespace
# (scripts/in-netns.sh) with a veth link standing for the real interface,
# and count what leaves through it while the demo searches and prints.
#   demo_loopback_test.sh DEMO_TEST_PROGRAM
set -euo pipefail
program=$1
ip link add rn0 type veth peer name rn1
# No IPv6 on it: its address autoconfiguration would send packets of its own.
sysctl -qw net.ipv6.conf.rn0.disable_ipv6=1 net.ipv6.conf.rn1.disable_ipv6=1
ip addr add 10.99.0.1/24 dev rn0
ip link set rn1 up
ip link set rn0 up
ip route add default dev rn0
sent() { ip -s -o link show rn0 | awk '{ for (i = 1; i <= NF; i++) if ($i == "TX:") { print $(i + 9); exit } }'; }
before=$(sent)
"$program"
after=$(sent)
if [ "$before" != "$after" ]; then
  echo "the demo sent $((after - before)) packets through rn0" >&2
  exit 1
fi
echo "nothing left loopback (rn0 sent $after packets in all)"
