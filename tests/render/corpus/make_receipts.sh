#!/usr/bin/env sh
# SPDX-License-Identifier: Apache-2.0
# Rewrites the corpus's receipts with the receipt encoders of point-of-sale
# software from npm, installed in a scratch folder that is removed again:
# the tests read the committed .bin files and need neither npm nor node.
#   tests/render/corpus/make_receipts.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && npm init -y >/dev/null &&
  npm install --no-audit --no-fund --ignore-scripts \
    @point-of-sale/receipt-printer-encoder@4.0.1 node-thermal-printer@4.6.1 \
    esc-pos-encoder-2@npm:esc-pos-encoder@2.1.0 esc-pos-encoder-3@npm:esc-pos-encoder@3.0.0 \
    escpos@3.0.0-alpha.6 escpos-buffer@4.1.0 @tillpos/xml-escpos-helper@0.3.1 >/dev/null)
NODE_PATH="$scratch/node_modules" node "$here/make_receipts.js" "$here"
