#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The Debian package as Debian's reviewers and a desktop get it: it depends
# on what the programs load, carries the licence, the changelog, a manual
# page for each program (listing every option its --help lists) and icons at
# every size; its programs are hardened as dpkg-buildflags builds them,
# carry no debug information and no build folder; and lintian finds nothing
# to say (when lintian is installed). Made with cpack and unpacked into a
# scratch root, without installing anything on this machine.
#   package_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
. "$(dirname "$0")/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A stripped program is a few hundred kilobytes; with debug information it
# is ten times that.
largest_program=$((4 * 1024 * 1024))

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; exit 1; }
package=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for needed in 'fonts-liberation' 'libqt6gui6' 'libqt6widgets6'; do
  check "depends on $needed" grep -qE "(^|[ ,|])$needed( |,|\$)" <<<"$depends"
done
# Debian 12's X11 platform plugin is in libqt6gui6; qt6-qpa-plugins holds
# only others.
check "does not depend on qt6-qpa-plugins" bash -c "! grep -q qt6-qpa-plugins <<<'$depends'"
check "recommends qt6-wayland for a Wayland desktop" grep -qx 'qt6-wayland' <(dpkg-deb -f "$package" Recommends)
check "names a maintainer with an address" grep -qE '^.+ <[^@ ]+@[^@ ]+>$' <(dpkg-deb -f "$package" Maintainer)
check "has an extended description" test "$(dpkg-deb -f "$package" Description | wc -l)" -gt 2

dpkg-deb -x "$package" "$work/root"
doc=$work/root/usr/share/doc/receiptnet
check "the README is in the package" test -f "$doc/README.md"
check "the copyright file is machine-readable, Apache-2.0" \
  grep -qx 'License: Apache-2.0' "$doc/copyright"
check "the changelog's version is the package's" \
  test "$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$(dpkg-deb -f "$package" Version)"

# hardening-check's questions, read from the ELF: position-independent,
# relocations read-only after start, bound at once, a stack protector, and
# (for a program; the picture module calls no function the C library
# fortifies) the fortified forms of the C library's functions. Read whole
# first: grep -q would end readelf early, a failure under pipefail.
hardened() {
  local header segments dynamic symbols
  header=$(readelf -hW "$1") segments=$(readelf -lW "$1") dynamic=$(readelf -dW "$1")
  symbols=$(readelf --dyn-syms -W "$1")
  grep -q 'Type: *DYN' <<<"$header" || { echo "  $1 is not position-independent"; return 1; }
  grep -q GNU_RELRO <<<"$segments" || { echo "  $1 has no RELRO segment"; return 1; }
  grep -qE 'BIND_NOW|FLAGS.*\bNOW\b' <<<"$dynamic" || { echo "  $1 is not bound at once (-z now)"; return 1; }
  grep -q '__stack_chk_fail' <<<"$symbols" || { echo "  $1 has no stack protector"; return 1; }
  [ "$2" = module ] || grep -qE '__[a-z_]+_chk@' <<<"$symbols" || { echo "  $1 calls no fortified function"; return 1; }
}

module=$(find "$work/root/usr/lib" -name receiptnet-cli-pictures.so)
check "the command line's picture module is in the package" test -n "$module"
for path in "$work/root/usr/bin/receiptnet" "$work/root/usr/bin/receiptnet-cli" "$work/root/usr/bin/receiptnet-sim" \
            "$module"; do
  name=${path##*/}
  check "$name is in the package" test -f "$path"
  check "$name carries no debug information" bash -c "! readelf -S '$path' | grep -q '\.debug_'"
  size=$(stat -c %s "$path")
  check "$name is stripped to its code ($size bytes)" test "$size" -lt "$largest_program"
  check "$name is hardened" hardened "$path" "$([ "$path" = "$module" ] && echo module || echo program)"
  check "$name names neither the sources' nor the build's folder" \
    bash -c "! grep -qaF -e '$(realpath "$source")' -e '$(realpath "$build")' '$path'"
done

# Every option a program's --help lists (and each command's, and each form a
# command's help points to) is in its manual page.
options_of() { "$@" --help 2>/dev/null | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
for program in receiptnet receiptnet-cli receiptnet-sim; do
  page=$work/root/usr/share/man/man1/$program.1.gz
  check "$program has a manual page" test -f "$page"
  man_text=$(zcat "$page" 2>/dev/null | sed 's/\\-/-/g')
  binary=$build/$(case $program in receiptnet) echo app;; receiptnet-cli) echo cli;; *) echo sim;; esac)/$program
  invocations=("")
  for command in $("$binary" --help | sed -n '/^commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'); do
    invocations+=("$command")
    while IFS= read -r form; do
      [ -n "$form" ] && invocations+=("$form")
    done < <("$binary" "$command" --help | grep -oE "'$program $command [^']*--help'" | sed "s/^'$program //; s/ --help'\$//")
  done
  for invocation in "${invocations[@]}"; do
    missing=()
    # shellcheck disable=SC2086 # the invocation's words
    for option in $(options_of "$binary" $invocation); do
      grep -qF -- "$option" <<<"$man_text" || missing+=("$option")
    done
    check "$program's manual page lists every option of '$program $invocation --help'${missing:+ (missing: ${missing[*]})}" \
      test ${#missing[@]} -eq 0
  done
  check "$program's manual page reads without warnings" \
    bash -c "! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l '$page' 2>&1 >/dev/null | grep -q ."
done
for program in receiptnet-cli receiptnet-sim; do
  check "$program has bash completion" test -f "$work/root/usr/share/bash-completion/completions/$program"
done

for size in 16 32 48 64 128 256; do
  check "a ${size}x${size} icon" \
    bash -c "file '$work/root/usr/share/icons/hicolor/${size}x${size}/apps/receiptnet.png' | grep -q 'PNG image data, $size x $size'"
done
check "a scalable icon" test -f "$work/root/usr/share/icons/hicolor/scalable/apps/receiptnet.svg"
metainfo=$(ls "$work"/root/usr/share/metainfo/*.metainfo.xml 2>/dev/null)
check "AppStream metainfo that appstreamcli passes" appstreamcli validate --no-net "$metainfo"

if command -v lintian >/dev/null; then
  lintian --no-cfg --fail-on error,warning --display-info "$package" >"$work/lintian.out" 2>&1
  status=$?
  cat "$work/lintian.out"
  check "lintian finds no error and no warning" test "$status" -eq 0
else
  echo "skip lintian: not installed (scripts/install-deps.sh installs it)"
fi

[ "$failures" -eq 0 ]
