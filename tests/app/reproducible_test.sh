#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Two builds of the same sources from two folders of different names and
# depths give the same installed programs, byte for byte: nothing of where
# the sources or the build lay stays in them. Builds the three programs and
# the picture module twice from scratch, without ccache (a cache would hand
# the second build the first one's objects), so it takes two builds' time:
# CTest runs it only when configured with -DRECEIPTNET_REPRODUCIBLE_TEST=ON.
#   reproducible_test.sh SOURCE_DIR
set -uo pipefail
source=$(realpath "$1")
. "$(dirname "$0")/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CCACHE_DISABLE=1
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER

built_files=(app/receiptnet cli/receiptnet-cli sim/receiptnet-sim cli/receiptnet-cli-pictures.so)

# The sources as they stand, committed or not, without any build tree: taken
# once, so that both builds have the same whatever changes meanwhile.
(cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - --) >"$work/sources.tar"
copy_sources() {
  mkdir -p "$1" && tar -xf "$work/sources.tar" -C "$1"
}

build_and_install() {
  local tree=$1
  copy_sources "$tree/src"
  cmake -S "$tree/src" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DRECEIPTNET_BENCH=OFF >"$tree/configure.log" 2>&1 || { cat "$tree/configure.log"; return 1; }
  cmake --build "$tree/build" --target receiptnet receiptnet-cli receiptnet-cli-pictures receiptnet-sim \
    >"$tree/build.log" 2>&1 || { tail -n 30 "$tree/build.log"; return 1; }
  for built in "${built_files[@]}"; do
    install -D -s "$tree/build/$built" "$tree/installed/${built##*/}" || return 1
  done
}

check "the first build" build_and_install "$work/a"
check "the second build, from a folder of another name and depth" build_and_install "$work/elsewhere/b-longer-name"
for built in "${built_files[@]}"; do
  file=${built##*/}
  check "$file is the same from both folders" cmp "$work/a/installed/$file" "$work/elsewhere/b-longer-name/installed/$file"
done
[ "$failures" -eq 0 ]
