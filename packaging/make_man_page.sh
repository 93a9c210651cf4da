#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Writes a program's manual page (roff) from the program's own --help, and
# for a program with commands, from each command's --help, so that the page
# holds no second copy of the options to drift from the program. Run by the
# build.
#   make_man_page.sh PROGRAM NAME VERSION SUMMARY NAME.1.gz
# A program whose --help has a "commands:" list gets a section per command,
# and a command whose help names another of its forms ('NAME COMMAND ...
# --help') gets that form's options too.
set -euo pipefail
program=$1 name=$2 version=$3 summary=$4 out=$5

# Help text to roff: the usage line, paragraphs, and "Options:" or
# "Arguments:" lists as tagged paragraphs.
to_roff() {
  awk '
    function esc(s) {
      gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s)
      if (s ~ /^[.\047]/) s = "\\&" s # a line starting so would be a request
      return s
    }
    function flush() { if (tag != "") { print ".TP"; print ".B " esc(tag); print esc(text) } tag = ""; text = "" }
    /^[Uu]sage: / { flush(); sub(/^[Uu]sage: /, ""); print ".PP"; print ".B " esc($0); print ".PP"; next }
    /^[A-Za-z][A-Za-z ]*:$/ { flush(); list = 1; print ".PP"; print ".I " esc($0); next }
    /^$/ { flush(); list = 0; print ".PP"; next }
    # An entry: in a list, or an option wherever it stands; its text starts
    # after two spaces or more, and goes on in the lines indented further.
    /^  ?[^ ]/ && (list || $1 ~ /^-/) {
      flush(); line = $0; sub(/^ +/, "", line); at = match(line, /  +/)
      if (at) { tag = substr(line, 1, at - 1); text = substr(line, at + RLENGTH) } else { tag = line; text = "" }
      next
    }
    tag != "" && /^    / { sub(/^ +/, ""); text = text " " $0; next }
    { flush(); print esc($0) }
    END { flush() }
  '
}

section() {
  echo ".SH $1"
}

help_of() { "$program" "$@" --help; }

page() {
title=$(tr '[:lower:]' '[:upper:]' <<<"$name")
echo ".TH $title 1 \"\" \"$name $version\" \"User Commands\""
section NAME
echo "$name \\- $summary"
main_help=$(help_of)
commands=$(sed -n '/^commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$main_help")
section DESCRIPTION
to_roff <<<"$main_help"
for command in $commands; do
  section "${command^^}"
  command_help=$(help_of "$command")
  to_roff <<<"$command_help"
  while IFS= read -r form; do
    [ -n "$form" ] || continue
    echo ".SS \"$(sed 's/-/\\-/g' <<<"$name $form")\""
    # shellcheck disable=SC2086 # the form's words, as the help wrote them
    help_of $form | to_roff
  done < <(grep -oE "'$name $command [^']*--help'" <<<"$command_help" | sed "s/^'$name //; s/ --help'\$//")
done
}

# gzip -n: no name or time stamp in the file, so every build makes the same.
page | gzip -9n >"$out.new"
mv "$out.new" "$out"
