#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The README's layout table against the tree: every folder at the top of the
# sources and under src/ has its row, and every row names a folder that is
# there. A folder added or moved without its row fails here.
#   readme_layout_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(realpath "$1")
. "$(dirname "$0")/../support/checks.sh"
cd "$source_dir" || exit 1

# The rows' first cells, such as `src/net`.
rows=$(sed -n '/^## Layout$/,/^## /s/^| `\([^`]*\)` |.*/\1/p' README.md)
check "the README has a layout table" test -n "$rows"

# What a build or a screenshot run writes is not part of the sources.
folders=$( (find . -mindepth 1 -maxdepth 1 -type d ! -name .git ! -name build ! -name screenshots ! -name src -printf '%P\n'
            find src -mindepth 1 -maxdepth 1 -type d -printf 'src/%P\n') | sort)
for folder in $folders; do
  check "$folder has its row" grep -qxF -- "$folder" <<<"$rows"
done
for row in $rows; do
  check "the row $row names a folder" test -d "$row"
done

[ "$failures" -eq 0 ]
