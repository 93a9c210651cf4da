#!/usr/bin/env bash
# Screenshots of the main window under Xvfb against simulated printers, in a
# private network namespace: at start, after a search, the selection prompt,
# an error box and the configuration dialog, in French and English.
#   tools/screenshots.sh [BUILD_DIR [OUTPUT_DIR]]   (build/release, screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-screenshots}
mkdir -p "$out"
cmake --build "$build" --target window_screenshots
# Xvfb's sockets live in the namespace too; the screen is larger than the
# window, which opens at its designed place.
exec scripts/in-netns.sh xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
  "$build/tools/window_screenshots" "$out"
