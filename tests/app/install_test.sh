#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the build into a temporary prefix, as a user or a package would,
# and checks what a desktop finds there: a valid desktop entry naming an
# installed program and icon, valid AppStream metainfo, stripped programs
# with their manual pages, and programs that start.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --strip --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/receiptnet.desktop"
desktop-file-validate "$entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$prefix/bin/${exec_line%% *}" ] || { echo "Exec=$exec_line is not an installed program" >&2; exit 1; }
icon_name=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon_name.png"
  file "$icon" | grep -q "PNG image data, $size x $size" || { echo "no $size x $size PNG icon at $icon" >&2; exit 1; }
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || { echo "no scalable icon" >&2; exit 1; }
# The metainfo names the installed desktop entry, and appstreamcli passes it.
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml)
grep -q "<launchable type=\"desktop-id\">${entry##*/}</launchable>" "$metainfo" \
  || { echo "the metainfo does not name ${entry##*/}" >&2; exit 1; }
appstreamcli validate --no-net "$metainfo" >/dev/null || { appstreamcli validate --no-net "$metainfo" >&2; exit 1; }
for program in receiptnet receiptnet-cli receiptnet-sim; do
  if grep -q '\.debug_' <<<"$(readelf -S "$prefix/bin/$program")"; then
    echo "$program is installed with its debug information (--strip)" >&2; exit 1
  fi
  [ -f "$prefix/share/man/man1/$program.1.gz" ] || { echo "no manual page for $program" >&2; exit 1; }
done
[ -f "$prefix/share/doc/receiptnet/README.md" ] || { echo "README not installed" >&2; exit 1; }

# Each program starts and answers --help. Read whole first: grep -q ends
# at the first match, and a program still writing then dies of SIGPIPE,
# which pipefail takes for a failure.
grep -q -- '--demo' <<<"$(QT_QPA_PLATFORM=offscreen "$prefix/bin/receiptnet" --help)"
grep -q discover <<<"$("$prefix/bin/receiptnet-cli" --help)"
grep -q -- '--printers' <<<"$("$prefix/bin/receiptnet-sim" --help)"
# The command line finds its picture module where it was installed: the
# picture is read (and found missing) before any printer is asked.
if "$prefix/bin/receiptnet-cli" print --printer 127.0.0.1 --image "$prefix/missing.png" 2>"$prefix/err"; then
  echo "print --image of a missing picture succeeded" >&2; exit 1
fi
grep -q 'cannot read the picture' "$prefix/err" || { cat "$prefix/err" >&2; exit 1; }
printf 'receiptnet\n' >"$prefix/job.bin"
"$prefix/bin/receiptnet-cli" preview "$prefix/job.bin" >/dev/null
file "$prefix/job.png" | grep -q 'PNG image data, 512 x' || { echo "the installed command line drew no preview" >&2; exit 1; }
echo "installed and started from $prefix"
