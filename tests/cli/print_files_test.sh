#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# receiptnet-cli preview, and print --file, --image and --preview, against
# simulated printers, which draw each job they file. Runs inside a private network namespace (ctest starts
# it through scripts/in-netns.sh).   usage: print_files_test.sh CLI SIM
. "$(dirname "$0")/../support/sim_session.sh"
begin_sim_test "$1" "$2"
last_job() { ls -t "$work"/jobs/127.0.0.2-*.bin | head -n 1; }
png_size() { file -b "$1" | grep -o '[0-9]* x [0-9]*'; }

# Previews need no printer.
printf 'Caf\xe9\n\x1dh\x40\x1dH\x32\x1dk\x04CODE39\x00\x1bi\x00\x1bp07y' >"$work/receipt.bin"
"$cli" preview "$work/receipt.bin" --notes >"$work/out" 2>/dev/null
check "preview exits 0" test $? -eq 0
check "and names the picture, next to the job" grep -qx "$work/receipt.png" "$work/out"
check "512 dots wide" bash -c "file -b '$work/receipt.png' | grep -q 'PNG image data, 512 x'"
check "--notes lists the drawer pulse with its offset" \
  grep -qx 'offset 24: drawer pulse: pin 2, 110 ms on, 242 ms off' "$work/out"
check "the barcode scans" bash -c "zbarimg --quiet --raw '$work/receipt.png' 2>/dev/null | grep -qx CODE39"
"$cli" preview "$work/receipt.bin" -o "$work/other.png" >/dev/null 2>&1
check "-o chooses the picture" test -s "$work/other.png"
"$cli" preview "$work/missing.bin" >/dev/null 2>&1
check "a missing job file exits 1" test $? -eq 1
"$cli" preview >/dev/null 2>&1
check "no job file exits 2" test $? -eq 2
for model in "tm-t88 512" "tm-t20 576" "tm-t88-58 360" "tm-t20-58 420"; do
  set -- $model
  "$cli" preview "$work/receipt.bin" --model "$1" -o "$work/$1.png" >/dev/null 2>&1
  check "--model $1 draws $2 dots across" bash -c "file -b '$work/$1.png' | grep -q 'PNG image data, $2 x'"
done
"$cli" preview "$work/receipt.bin" --model tm-t99 >/dev/null 2>"$work/err"
check "an unknown model exits 2" test $? -eq 2
check "and lists the known ones" grep -q 'the models are tm-t88, tm-t20, tm-t88-58, tm-t20-58' "$work/err"
"$cli" preview --help >"$work/out" 2>&1
check "--help lists the models" bash -c "grep -q '^  tm-t20-58 ' '$work/out' && grep -q 'default tm-t88' '$work/out'"

start_sim 1 --jobs "$work/jobs"

"$cli" print --printer 127.0.0.2 --file "$work/receipt.bin" >"$work/out" 2>&1
check "print --file sends the job's bytes unchanged" cmp -s "$(last_job)" "$work/receipt.bin"
check "and reports them" grep -qx '29 bytes sent to 127.0.0.2:9100' "$work/out"
picture="${work}/jobs/$(basename "$(last_job)" .bin).png"
for _ in $(seq 50); do [ -s "$picture" ] && break; sleep 0.1; done
check "the printer draws the receipt beside the job" \
  bash -c "file -b '$picture' | grep -q 'PNG image data, 512 x'"
check "and its barcode scans" bash -c "zbarimg --quiet --raw '$picture' 2>/dev/null | grep -qx CODE39"

# A picture of a barcode, printed as a picture and drawn back, still scans.
"$cli" print --printer 127.0.0.2 --image "$work/receipt.png" --threshold 128 --preview "$work/back.png" >"$work/out" 2>&1
check "print --image --preview says where the preview went" grep -qx "preview written to $work/back.png" "$work/out"
check "the raster job starts with 64 bytes a row and a full band" \
  bash -c "head -c 8 '$(last_job)' | od -An -tx1 | grep -q '1d 76 30 00 40 00 80 00'"
check "the preview is the same size as the picture" test "$(png_size "$work/back.png")" = "$(png_size "$work/receipt.png")"
check "and its barcode scans" bash -c "zbarimg --quiet --raw '$work/back.png' 2>/dev/null | grep -qx CODE39"

"$cli" print --printer 127.0.0.2 --image "$work/receipt.png" --width 256 >/dev/null 2>&1
check "--width 256 makes rows of 32 bytes" bash -c "head -c 6 '$(last_job)' | od -An -tx1 | grep -q '1d 76 30 00 20 00'"
"$cli" print --printer 127.0.0.2 --cut --preview "$work/cut.png" >/dev/null 2>&1
check "--preview goes with any job" test -s "$work/cut.png"
"$cli" print --printer 127.0.0.2 --file "$work/receipt.bin" --preview "$work/notes.png" >"$work/out" 2>&1
check "--preview lists the notes with their offsets" \
  grep -qx 'offset 24: drawer pulse: pin 2, 110 ms on, 242 ms off' "$work/out"

# A QR code printed natively: the printer draws it, and it reads back as sent.
"$cli" print --printer 127.0.0.2 --qr "https://example.com/r/42?t=12.50" --qr-size 3 --preview "$work/qr.png" >/dev/null 2>&1
check "print --qr sends GS ( k model 2" bash -c "head -c 9 '$(last_job)' | od -An -tx1 | grep -q '1d 28 6b 04 00 31 41 32 00'"
check "and its preview scans as the text" bash -c "zbarimg --quiet --raw '$work/qr.png' 2>/dev/null | grep -qx 'https://example.com/r/42?t=12.50'"

# The page that says which printer this is, from what it told on its
# control port: centred, the address large, accents in its code page.
"$cli" configure --printer 127.0.0.2 --interface 127.0.0.1 --location "Caisse 3 été" >/dev/null
"$cli" print --printer 127.0.0.2 --identify --preview "$work/identify.png" >"$work/out" 2>&1
check "print --identify: exit 0" test $? -eq 0
check "print --identify starts: initialise, Windows-1252, centred, twice the size, the address" \
  bash -c "head -c 20 '$(last_job)' | od -An -tx1 | tr -d '\n' | grep -q '1b 40 1b 74 10 1b 61 01 1d 21 11 31 32 37 2e 30 2e 30 2e 32'"
identity_job=$(last_job)
while IFS= read -r line; do
  check "then on a line of its own: $line" grep -qaxF "$line"$'\r' "$identity_job"
done <<'LINES'
Model: TM-T88V
MAC: 0026AB000001
Serial: RNSM000001
Address: 127.0.0.2
Mask: 255.0.0.0
Gateway: 127.0.0.1
Administrator: admin
LINES
for mark in DHCP APIPA PING; do
  check "and the $mark check mark" grep -qaE "^$mark: o(n|ff)"$'\r$' "$identity_job"
done
check "the location in Windows-1252" grep -qa $'^Location: Caisse 3 \xe9t\xe9\r$' "$identity_job"
check "when it was asked" grep -qaE $'^Asked [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}\r$' "$identity_job"
check "fed past the cutter and cut" bash -c "tail -c 8 '$(last_job)' | od -An -tx1 | grep -q '1b 64 04 1b 61 00 1b 69'"
check "its preview" bash -c "file -b '$work/identify.png' | grep -q 'PNG image data, 512 x'"
"$cli" print --printer 127.0.0.9 --identify >/dev/null 2>"$work/err"
check "--identify of a printer that does not answer its control port: exit 1" test $? -eq 1
check "saying so" grep -q '127.0.0.9 did not answer on its control port' "$work/err"

refused() { "$cli" print --printer 127.0.0.2 "$@" >/dev/null 2>&1; test $? -eq 2; }
check "--threshold and --dither together exit 2" refused --image "$work/receipt.png" --threshold 9 --dither
check "--width 0 exits 2" refused --image "$work/receipt.png" --width 0
check "--threshold 256 exits 2" refused --image "$work/receipt.png" --threshold 256
check "--width without --image exits 2" refused --cut --width 100
check "--qr-size 17 exits 2" refused --qr x --qr-size 17
check "--qr-size without --qr exits 2" refused --cut --qr-size 4
check "--qr with no data exits 2" refused --qr ""
check "--qr with more than a version 40 code holds exits 2" refused --qr "$(head -c 2400 /dev/zero | tr '\0' x)"
check "--qr with more than one command carries exits 2, not an abort" refused --qr "$(head -c 70000 /dev/zero | tr '\0' x)"
check "--file and --image together exit 2" refused --file "$work/receipt.bin" --image "$work/receipt.png"
"$cli" print --printer 127.0.0.2 --image "$work/receipt.bin" >/dev/null 2>"$work/err"
check "a file that is no picture exits 1" test $? -eq 1
check "and says so" grep -q 'cannot read the picture' "$work/err"

# Pictures that cannot be read say why, in one message: the system's reason,
# or the decoder's words, and no stray line of the decoder's own.
head -c 100 "$work/receipt.png" >"$work/truncated.png"
mkdir "$work/folder.png"
cp "$work/receipt.png" "$work/locked.png"
chmod 000 "$work/locked.png"
chmod 755 "$work"
# Root reads any file: the locked one is tried as nobody, with a copy of the
# program (and the picture module beside it) where nobody reaches it, since
# the build tree may sit in a folder of root's alone.
as_user=()
reader=$cli
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  mkdir "$work/bin"
  cp "$cli" "$(dirname "$cli")/receiptnet-cli-pictures.so" "$work/bin/"
  chmod -R a+rX "$work/bin"
  reader=$work/bin/$(basename "$cli")
fi
while IFS='|' read -r name reason; do
  "${as_user[@]}" "$reader" print --printer 127.0.0.2 --image "$work/$name" >/dev/null 2>"$work/err"
  check "$name: exit 1" test $? -eq 1
  check "$name: one line saying \"$reason\"" \
    bash -c "[ \$(wc -l <'$work/err') -eq 1 ] && grep -q 'cannot read the picture $work/$name: .*$reason' '$work/err'"
done <<'ROWS'
truncated.png|Read Error
folder.png|directory
locked.png|Permission denied
missing.png|No such file
ROWS

# Reading pictures lives in a module that only print --image loads: without
# it that says so in one line, and the rest work on, previews included.
mkdir "$work/alone"
cp "$cli" "$work/alone/"
"$work/alone/receiptnet-cli" print --printer 127.0.0.2 --image "$work/receipt.png" >/dev/null 2>"$work/err"
check "print --image without the picture module: exit 1" test $? -eq 1
check "and one line naming the module" \
  bash -c "[ \$(wc -l <'$work/err') -eq 1 ] && grep -q '^receiptnet-cli print: cannot load the picture module: .*receiptnet-cli-pictures.so' '$work/err'"
"$work/alone/receiptnet-cli" preview "$work/receipt.bin" -o "$work/alone.png" >/dev/null 2>&1
check "preview needs no module" cmp -s "$work/alone.png" "$work/receipt.png"
jobs_before=$(ls "$work"/jobs/*.bin | wc -l)
"$work/alone/receiptnet-cli" print --printer 127.0.0.2 --file "$work/receipt.bin" >/dev/null 2>&1
check "print --file needs no module" test $? -eq 0
check "and the printer got the job" test "$(ls "$work"/jobs/*.bin | wc -l)" -eq $((jobs_before + 1))

# A simulator of one of the preview's models reports its product name and
# draws the jobs on that model's paper.
start_sim 1 --jobs "$work/t20-jobs" --model tm-t20
check "--model tm-t20 reports a TM-T20II" grep -q '^127.0.0.2  TM-T20II ' "$work/sim.out"
"$cli" print --printer 127.0.0.2 --file "$work/receipt.bin" >/dev/null 2>&1
for _ in $(seq 50); do [ -s "$work/t20-jobs/127.0.0.2-0001.png" ] && break; sleep 0.1; done
check "and draws its jobs 576 dots across" \
  bash -c "file -b '$work/t20-jobs/127.0.0.2-0001.png' | grep -q 'PNG image data, 576 x'"

[ "$failures" -eq 0 ]
