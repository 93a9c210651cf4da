#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs, from Debian's packages, whatever the build, the tests and the
# screenshots need and this machine lacks. Safe to run again: it does nothing
# when every package is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  iproute2 util-linux xvfb xauth
  # The windows' fonts: Arial and Courier New where present, else their
  # metric-compatible Liberation twins, so texts fit their boxes as designed.
  fontconfig fonts-liberation fonts-dejavu-core
  # The fonts the printers' resident fonts are drawn from, read by file: the
  # half-width katakana and the Urdu letters DejaVu lacks.
  fonts-vlgothic fonts-sil-scheherazade
  # Installing like a desktop program, and checking it: the desktop entry,
  # the AppStream metainfo, the manual pages and the package as Debian would.
  desktop-file-utils dpkg-dev file appstream man-db lintian
  # The receipt renderer's barcodes and 2D symbols.
  libzint-dev
  # The previews' PNG files.
  zlib1g-dev
  # An independent barcode decoder for the receipt renderer's tests.
  zbar-tools
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
