#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what is missing, builds, and starts the desktop program as a demo:
# three simulated printers on loopback that Search finds and every print
# button prints to; their jobs go to the folder the program names at start.
# Without a display it runs the same demo on the command line instead.
# Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the demo on the command line instead."
  cmake --build --preset release --target receiptnet-cli receiptnet-sim
  exec bash scripts/cli-demo.sh build/release
fi
cmake --build --preset release --target receiptnet
exec build/release/app/receiptnet --demo "$@"
