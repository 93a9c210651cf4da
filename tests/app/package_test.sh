#!/usr/bin/env bash
# The Debian package as a desktop gets it: it depends on the fonts the
# window is laid out for and on Qt's X11 platform plugin, and its programs
# carry no debug information. Made with cpack and unpacked into a scratch
# root, without installing anything on this machine.
#   package_test.sh BUILD_DIR
set -uo pipefail
build=$1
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
for needed in 'fonts-liberation' 'qt6-qpa-plugins' 'libqt6widgets6'; do
  check "depends on $needed" grep -qE "(^|[ ,|])$needed( |,|\$)" <<<"$depends"
done

dpkg-deb -x "$package" "$work/root"
for program in receiptnet receiptnet-cli receiptnet-sim; do
  path=$work/root/usr/bin/$program
  check "$program is in the package" test -x "$path"
  check "$program carries no debug information" bash -c "! readelf -S '$path' | grep -q '\.debug_'"
  size=$(stat -c %s "$path")
  check "$program is stripped to its code ($size bytes)" test "$size" -lt "$largest_program"
done
module=$(find "$work/root/usr/lib" -name receiptnet-cli-pictures.so)
check "the command line's picture module is in the package" test -n "$module"
check "and carries no debug information" bash -c "! readelf -S '$module' | grep -q '\.debug_'"
check "the README is in the package" test -f "$work/root/usr/share/doc/receiptnet/README.md"

[ "$failures" -eq 0 ]
