#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Screenshots of the main window under Xvfb against simulated printers, in a
# private network namespace: at start, after a search, the selection prompt,
# an error box, the configuration dialog and a configuration that failed, in
# French and English; on a
# screen larger than the window and on a 1024 x 768 one, each in a folder of
# its own. Configures and builds what it needs.
#   tools/screenshots.sh [BUILD_DIR [OUTPUT_DIR]]   (build/release, screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-screenshots}
if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ "$build" = build/release ]; then
    cmake --preset release >/dev/null
  else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
fi
cmake --build "$build" --target window_screenshots
for screen in 1280x800 1024x768; do
  mkdir -p "$out/$screen"
  # Xvfb's sockets live in the namespace too.
  scripts/in-netns.sh xvfb-run -a -s "-screen 0 ${screen}x24 -dpi 96" \
    "$build/tools/window_screenshots" "$out/$screen"
done
echo "Screenshots in $(realpath "$out"): $(cd "$out" && ls -d */ | tr -d / | tr '\n' ' ')"
