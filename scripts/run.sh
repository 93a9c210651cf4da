#!/usr/bin/env bash
# Installs what is missing, builds, and starts receiptnet.
# Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/cli/receiptnet-cli discover "$@"
