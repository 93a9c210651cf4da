#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Every generated file committed with its generator, made again into a
# scratch folder and compared with the committed one byte for byte, so that
# a generator changed without its output committed (or an output edited by
# hand) fails here. Whatever the committed files hold, the generator must
# make the same.
#
# The code tables come from Python's codecs: this needs python3 (CI has it).
# The resident fonts' dots are drawn from font files named in their
# generator, which scripts/install-deps.sh installs from Debian's packages.
#   generated_files_test.sh SOURCE_DIR MAKE_FORM_TEXTS MAKE_PICTURES MAKE_RESIDENT_FONT_DOTS
set -uo pipefail
source_dir=$(realpath "$1")
make_form_texts=$2
make_pictures=$3
make_resident_font_dots=$4
. "$(dirname "$0")/../support/checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# same_as_committed GENERATED_DIR COMMITTED_DIR: each file the generator wrote
# against the committed file of that name.
same_as_committed() {
  local made=$1 committed=$2 file
  check "the generator wrote into its ${made##*/} folder" test -n "$(ls -A "$made")"
  for file in "$made"/*; do
    check "${committed#"$source_dir"/}/${file##*/} is as its generator makes it" \
      cmp "$committed/${file##*/}" "$file"
  done
}

mkdir "$scratch/code_tables" "$scratch/form_texts" "$scratch/pictures" "$scratch/font_dots"

check "python3 is installed (the code tables' generator needs it)" command -v python3
python3 "$source_dir/tools/make_code_tables.py" "$scratch/code_tables/code_table_pages.cpp"
same_as_committed "$scratch/code_tables" "$source_dir/src/text"

"$make_form_texts" "$scratch/form_texts" >/dev/null
same_as_committed "$scratch/form_texts" "$source_dir/resources/form_texts"

"$make_pictures" "$scratch/pictures" >/dev/null
same_as_committed "$scratch/pictures" "$source_dir/resources"

"$make_resident_font_dots" "$scratch/font_dots/resident_font_dots.cpp" 2>/dev/null
same_as_committed "$scratch/font_dots" "$source_dir/src/render"

[ "$failures" -eq 0 ]
