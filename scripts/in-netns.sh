#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs a command inside a private network namespace holding nothing but its
# own loopback, so whatever it sends (broadcasts included) never reaches a
# real network. Every test that opens a socket runs through here.
#   scripts/in-netns.sh build/release/tests/udp_endpoint_tests
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
flags=(-n)
# Without root, a user namespace maps us to root inside so we may set lo up.
[ "$(id -u)" -ne 0 ] && flags=(-r -n)
exec unshare "${flags[@]}" -- sh -c 'ip link set lo up && exec "$@"' netns "$@"
