#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The command line loads its picture module only from its own folder as the
# kernel tells it (/proc/self/exe), or from the folder the installation puts
# it in: never through PATH, the current folder or a relative argv[0], which
# is where Qt looks for the program's folder when /proc is missing (a
# container, a chroot). A module planted in each of those places stays
# unloaded. Runs inside a private network namespace; makes its own mount
# namespace with an empty /proc.
#   picture_module_test.sh CLI PLANTED_MODULE
set -uo pipefail
cli=$1 planted=$2
. "$(dirname "$0")/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
module=receiptnet-cli-pictures.so
unshare_flags=(-m)
[ "$(id -u)" -ne 0 ] && unshare_flags=(-r -m)

# Lays the program and planted modules out, then runs print --image from
# FOLDER with argv[0] ARGV0 and PATH, /proc hidden unless PROC is "with".
#   run PROC FOLDER ARGV0 PATH PROGRAM
run() {
  local proc=$1 folder=$2 argv0=$3 path=$4 program=$5
  local hide='mount -t tmpfs none /proc && '
  [ "$proc" = with ] && hide=
  (cd "$folder" && PATH=$path unshare "${unshare_flags[@]}" -- bash -c \
    "$hide"'exec -a "$0" "$1" print --printer 127.0.0.1 --image "$2"' "$argv0" "$program" "$work/missing.png") \
    >"$work/out" 2>"$work/err"
}

mkdir -p "$work/beside" "$work/path" "$work/cwd" "$work/empty" "$work/alone" "$work/relative/bin"
cp "$cli" "$work/beside/receiptnet-cli" && cp "$planted" "$work/beside/$module"
cp "$cli" "$work/path/receiptnet-cli" && cp "$planted" "$work/path/$module"
cp "$cli" "$work/alone/receiptnet-cli" && cp "$planted" "$work/cwd/$module"
cp "$cli" "$work/relative/bin/receiptnet-cli" && cp "$planted" "$work/relative/bin/$module"

# loaded? | /proc | run from | argv[0] | PATH | program | case
cases=$(cat <<ROWS
yes|with|$work/empty|receiptnet-cli|/usr/bin:/bin|$work/beside/receiptnet-cli|beside the program, as the kernel tells it
no|without|$work/empty|receiptnet-cli|$work/path:/usr/bin:/bin|$work/path/receiptnet-cli|in a PATH folder
no|without|$work/cwd||/usr/bin:/bin|$work/alone/receiptnet-cli|in the current folder, argv[0] empty
no|without|$work/relative|bin/receiptnet-cli|/usr/bin:/bin|$work/relative/bin/receiptnet-cli|beside a relative argv[0]
ROWS
)
while IFS='|' read -r loaded proc folder argv0 path program what; do
  run "$proc" "$folder" "$argv0" "$path" "$program"
  status=$?
  if [ "$loaded" = yes ]; then
    check "a module $what is loaded" grep -qx 'planted module loaded' "$work/err"
  else
    check "a module $what is not loaded" bash -c "! grep -q 'planted module' '$work/err'"
    check "  and the picture is refused all the same (exit $status)" test "$status" -ne 0 -a "$status" -ne 99
  fi
done <<<"$cases"
[ "$failures" -eq 0 ]
