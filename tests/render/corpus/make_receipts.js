// SPDX-License-Identifier: Apache-2.0
// Writes the receipts of the preview's corpus: the same sale, encoded by the
// receipt encoders that point-of-sale software on npm uses, as the bytes
// they would send to the printer, and for five of them an options receipt
// too (fonts, sizes, styles, a picture, the codes' options). No printer is
// needed; nothing is sent.
//
//   node make_receipts.js OUTPUT_DIR
//
// with the encoders where node finds them (make_receipts.sh installs them in
// a scratch folder).

'use strict';

const fs = require('fs');
const path = require('path');

const sale = {
    shop: 'CAFE DU PORT',
    items: [
        ['Espresso', '2 x 2,40 €'],
        ['Croissant au beurre', '1,90 €'],
        ['Tarte aux pommes', '4,50 €'],
        ['Eau minérale 0,5 l', '2,20 €'],
    ],
    total: '13,40 €',
    ean13: '4006381333931',
    code128: 'ORDER-0042',
    qr: 'https://receipts.example/r/2026-0042',
    pdf417: 'RECEIPT 2026-0042 TOTAL EUR 13.40',
};

// The picture every options receipt prints: 128 x 64 dots, a frame 2 dots
// wide around squares of 8 dots. The tests draw it again by the same rule.
const picture = {width: 128, height: 64};

function pictureDot(x, y) {
    if (x < 2 || y < 2 || x >= picture.width - 2 || y >= picture.height - 2)
        return true;
    return ((x >> 3) + (y >> 3)) % 2 === 0;
}

// Black and white as RGBA, the form the encoders' picture readers take.
function pictureRgba() {
    const data = new Uint8ClampedArray(picture.width * picture.height * 4);
    for (let y = 0; y < picture.height; ++y)
        for (let x = 0; x < picture.width; ++x) {
            const level = pictureDot(x, y) ? 0 : 255;
            data.set([level, level, level, 255], (y * picture.width + x) * 4);
        }
    return data;
}

function picturePng() {
    const {PNG} = require('pngjs');
    const png = new PNG({width: picture.width, height: picture.height});
    png.data = Buffer.from(pictureRgba());
    return PNG.sync.write(png);
}

function pointOfSaleReceipt() {
    const ReceiptPrinterEncoder = require('@point-of-sale/receipt-printer-encoder');
    const encoder = new ReceiptPrinterEncoder({printerModel: 'epson-tm-t88vi'});
    // 'auto' picks, for each piece of text, a code table that has its
    // characters: the euro sign brings a table switch with it.
    encoder.initialize().codepage('auto')
        .align('center').size(2, 2).line(sale.shop).size(1, 1)
        .line('Quai des Pêcheurs, Sète')
        .align('left').newline()
        .bold(true).line('Ticket 2026-0042').bold(false)
        .underline(true).line('Table 7').underline(false)
        .italic(true).line('Merci de votre visite').italic(false)
        .newline()
        .table([{width: 28, align: 'left'}, {width: 14, align: 'right'}], sale.items)
        .rule()
        .invert(true).bold(true)
        .table([{width: 28, align: 'left'}, {width: 14, align: 'right'}], [['TOTAL', sale.total]])
        .invert(false).bold(false)
        .newline()
        .align('center')
        .barcode(sale.ean13, 'ean13', {height: 60, text: 'below'})
        .barcode(sale.code128, 'code128', {height: 60, text: 'below'})
        .qrcode(sale.qr, {model: 2, size: 6, errorlevel: 'm'})
        .pdf417(sale.pdf417, {width: 3, height: 3, errorlevel: 1})
        .newline()
        .cut('partial')
        .pulse();
    return Buffer.from(encoder.encode());
}

function nodeThermalPrinterReceipt() {
    const {printer: ThermalPrinter, types: PrinterTypes, CharacterSet} = require('node-thermal-printer');
    // No interface: the receipt is only encoded, never executed.
    const printer = new ThermalPrinter({type: PrinterTypes.EPSON, width: 42, characterSet: CharacterSet.PC858_EURO});
    printer.alignCenter();
    printer.setTextDoubleHeight();
    printer.setTextDoubleWidth();
    printer.println(sale.shop);
    printer.setTextNormal();
    printer.println('Quai des Pêcheurs, Sète');
    printer.alignLeft();
    printer.newLine();
    printer.bold(true);
    printer.println('Ticket 2026-0042');
    printer.bold(false);
    printer.underline(true);
    printer.println('Table 7');
    printer.underline(false);
    printer.newLine();
    for (const [item, price] of sale.items)
        printer.leftRight(item, price);
    printer.drawLine();
    printer.invert(true);
    printer.leftRight('TOTAL', sale.total);
    printer.invert(false);
    printer.newLine();
    printer.alignCenter();
    printer.printBarcode(sale.ean13, 67, {hriPos: 2, height: 60});
    printer.newLine();
    printer.code128(sale.code128, {hriPos: 2, height: 60});
    printer.newLine();
    printer.printQR(sale.qr, {cellSize: 6, correction: 'M', model: 2});
    printer.newLine();
    printer.pdf417(sale.pdf417, {width: 3, rowHeight: 3, correction: 1});
    printer.newLine();
    printer.partialCut();
    printer.openCashDrawer();
    return printer.getBuffer();
}

// esc-pos-encoder 2 draws pictures through node-canvas, a native module that
// the scratch install does not build: a stand-in canvas hands it the
// picture's pixels as they are.
function withPictureCanvas(load) {
    const Module = require('module');
    const original = Module._load;
    Module._load = function (request, ...rest) {
        if (request !== 'canvas')
            return original.call(this, request, ...rest);
        return {
            createCanvas: (width, height) => ({
                getContext: () => ({
                    drawImage() {},
                    getImageData: () => ({data: pictureRgba(), width, height}),
                }),
            }),
        };
    };
    try {
        return load();
    } finally {
        Module._load = original;
    }
}

const columns = [{width: 28, align: 'left'}, {width: 14, align: 'right'}];

// esc-pos-encoder 2 and 3 share their interface.
function escPosEncoderSale(encoder, pictureInput, version) {
    encoder.initialize().codepage('cp858')
        .align('center').width(2).height(2).line(sale.shop).width(1).height(1)
        .line('Quai des Pêcheurs, Sète')
        .align('left').newline()
        .bold(true).line('Ticket 2026-0042').bold(false)
        .underline(true).line('Table 7').underline(false)
        .italic(true).line('Merci de votre visite').italic(false)
        .newline()
        .table(columns, sale.items)
        .rule()
        .invert(true).bold(true).table(columns, [['TOTAL', sale.total]]).invert(false).bold(false)
        .newline()
        .align('center')
        .barcode(sale.ean13, 'ean13', 60)
        .newline()
        .barcode(sale.code128, 'code128', 60)
        .newline()
        .qrcode(sale.qr, 2, 6, 'm')
        .newline();
    if (version === 3)
        encoder.pdf417(sale.pdf417, {width: 3, height: 3, errorlevel: 1}).newline();
    return encoder.cut('partial').pulse().encode();
}

function escPosEncoderOptions(encoder, pictureInput) {
    return encoder.initialize().codepage('cp858')
        .size('small').line('Petite: crème brûlée 4,20 €').size('normal')
        .bold(true).italic(true).underline(true).line('Gras, italique, souligné').bold(false).italic(false)
        .underline(false)
        .width(2).line('Large 9,99 €').width(1)
        .height(2).line('Haut 9,99 €').height(1)
        .width(3).height(3).line('3 x 3').width(1).height(1)
        .invert(true).line(' Inversé ').invert(false)
        .align('right').line('A droite 1,00 €').align('center').line('Au centre').align('left')
        .image(pictureInput, picture.width, picture.height, 'threshold')
        .align('center')
        .barcode('CAFE-42', 'code39', 80)
        .newline()
        .qrcode('OPTIONS 2026-0042', 2, 4, 'h')
        .newline()
        .cut('full')
        .encode();
}

function escPosEncoder2(make) {
    const EscPosEncoder = withPictureCanvas(() => require('esc-pos-encoder-2'));
    // Column pictures (ESC *), as the encoder sends them by default.
    return make(new EscPosEncoder({imageMode: 'column'}), {}, 2);
}

function escPosEncoder3(make) {
    const EscPosEncoder = require('esc-pos-encoder-3');
    const pictureInput = {data: pictureRgba(), width: picture.width, height: picture.height};
    return make(new EscPosEncoder({imageMode: 'column'}), pictureInput, 3);
}

// node-escpos: a printer over an adapter that only keeps what it is given.
function nodeEscposPrinter() {
    const escpos = require('escpos');
    const written = [];
    const adapter = {write: (bytes, callback) => { written.push(Buffer.from(bytes)); callback && callback(); }};
    const printer = new escpos.Printer(adapter, {encoding: 'cp858', width: 42});
    const finish = () => new Promise((resolve) => printer.flush(() => resolve(Buffer.concat(written))));
    return {escpos, printer, finish};
}

async function nodeEscposSale() {
    const {printer, finish} = nodeEscposPrinter();
    printer.setCharacterCodeTable(19) // PC858, the euro sign at D5
        .align('ct').size(1, 1).text(sale.shop).size(0, 0)
        .text('Quai des Pêcheurs, Sète')
        .align('lt').newLine()
        .style('b').text('Ticket 2026-0042')
        .style('u').text('Table 7')
        .style('i').text('Merci de votre visite')
        .style('normal').newLine();
    for (const [item, price] of sale.items)
        printer.tableCustom([{text: item, align: 'LEFT', width: 0.66}, {text: price, align: 'RIGHT', width: 0.34}]);
    printer.drawLine()
        .style('b').tableCustom([{text: 'TOTAL', align: 'LEFT', width: 0.66}, {text: sale.total, align: 'RIGHT', width: 0.34}])
        .style('normal').newLine()
        .align('ct')
        .barcode(sale.ean13.slice(0, 12), 'EAN13', {height: 60, position: 'BLW'})
        .newLine()
        .barcode(sale.code128, 'CODE128', {height: 60, position: 'BLW'})
        .newLine()
        .qrcode(sale.qr, 3, 'M', 6);
    await new Promise((resolve) => printer.qrimage(sale.qr, {type: 'png', mode: 'normal'}, resolve));
    printer.newLine().cut(true).cashdraw(2);
    return finish();
}

async function nodeEscposOptions() {
    const {escpos, printer, finish} = nodeEscposPrinter();
    const pixels = {data: pictureRgba(), shape: [picture.width, picture.height, 4]};
    printer.setCharacterCodeTable(19)
        .font('b').text('Police B: crème brûlée 4,20 €').font('a')
        .style('bu2').text('Gras, souligné deux points').style('normal')
        .size(2, 2).text('3 x 3').size(0, 0)
        .setReverseColors(true).text(' Inversé ').setReverseColors(false)
        .align('rt').text('A droite 1,00 €').align('ct').text('Au centre');
    await printer.image(new escpos.Image(pixels), 'd24');
    printer.raster(new escpos.Image(pixels), 'normal')
        .barcode('CAFE-42', 'CODE39', {height: 80, position: 'ABV', width: 2})
        .newLine();
    await new Promise((resolve) => printer.qrimage('OPTIONS 2026-0042', {type: 'png', mode: 'normal'}, resolve));
    printer.newLine().align('lt').cut(false, 4);
    return finish();
}

async function escposBufferPrinter(write) {
    const {Printer, InMemory} = require('escpos-buffer');
    const connection = new InMemory();
    const printer = await Printer.CONNECT('TM-T20', connection);
    await write(printer, require('escpos-buffer'));
    return connection.buffer();
}

function escposBufferSale() {
    return escposBufferPrinter(async (printer, {Style, Align, Cut, Drawer}) => {
        await printer.setCodepage('cp858');
        await printer.setColumns(42);
        await printer.writeln(sale.shop, Style.DoubleWidth | Style.DoubleHeight, Align.Center);
        await printer.writeln('Quai des Pêcheurs, Sète', 0, Align.Center);
        await printer.feed(1);
        await printer.writeln('Ticket 2026-0042', Style.Bold);
        await printer.writeln('Table 7', Style.Underline);
        await printer.writeln('Merci de votre visite', Style.Italic);
        await printer.feed(1);
        for (const [item, price] of sale.items)
            await printer.writeln(item.padEnd(42 - price.length) + price);
        await printer.writeln('-'.repeat(42));
        await printer.writeln('TOTAL'.padEnd(42 - sale.total.length) + sale.total, Style.Bold);
        await printer.feed(1);
        await printer.setAlignment(Align.Center);
        await printer.qrcode(sale.qr, 6);
        await printer.setAlignment(Align.Left);
        await printer.feed(2);
        await printer.cutter(Cut.Partial);
        await printer.drawer(Drawer.First);
    });
}

function escposBufferOptions() {
    return escposBufferPrinter(async (printer, {Style, Align, Cut}) => {
        await printer.setCodepage('cp858');
        await printer.writeln('Condensé: crème brûlée 4,20 €', Style.Condensed);
        await printer.writeln('Gras, italique, souligné', Style.Bold | Style.Italic | Style.Underline);
        await printer.writeln('Large 9,99 €', Style.DoubleWidth);
        await printer.writeln('Haut 9,99 €', Style.DoubleHeight);
        await printer.withStyle({width: 3, height: 3, align: Align.Center}, async () => {
            await printer.writeln('3 x 3');
        });
        await printer.writeln('A droite 1,00 €', 0, Align.Right);
        await printer.setAlignment(Align.Center);
        await printer.qrcode('OPTIONS 2026-0042', 4);
        await printer.setAlignment(Align.Left);
        await printer.feed(3);
        await printer.cutter(Cut.Full);
    });
}

// @tillpos/xml-escpos-helper: templates in XML; text goes out as UTF-8.
function xmlEscposHelper(body) {
    const {EscPos} = require('@tillpos/xml-escpos-helper');
    return EscPos.getBufferFromTemplate(`<?xml version="1.0" encoding="UTF-8"?><document>${body}</document>`, {});
}

function xmlEscposHelperSale() {
    const items = sale.items.map(([item, price]) => `<text-line>${item.padEnd(42 - price.length)}${price}</text-line>`);
    return xmlEscposHelper(`
        <align mode="center"><bold><text-line size="1:1">${sale.shop}</text-line></bold>
        <text-line>Quai des Pêcheurs, Sète</text-line></align>
        <line-feed />
        <bold><text-line>Ticket 2026-0042</text-line></bold>
        <underline><text-line>Table 7</text-line></underline>
        <line-feed />
        ${items.join('')}
        <text-line>${'-'.repeat(42)}</text-line>
        <white-mode><text-line>${'TOTAL'.padEnd(42 - sale.total.length)}${sale.total}</text-line></white-mode>
        <line-feed />
        <align mode="center">
        <barcode system="EAN_13" width="DOT_375" height="60" labelPosition="BOTTOM">${sale.ean13}</barcode>
        <line-feed />
        <barcode system="CODE_128" width="DOT_375" height="60" labelPosition="BOTTOM">{B${sale.code128}</barcode>
        <line-feed />
        <qrcode ecl="M" size="6">${sale.qr}</qrcode>
        </align>
        <line-feed />
        <paper-cut />
        <open-cash-drawer />`);
}

function xmlEscposHelperOptions() {
    return xmlEscposHelper(`
        <small><text-line>Small: 4,20 EUR</text-line></small>
        <bold><underline><text-line>Bold and underlined</text-line></underline></bold>
        <text-line size="2:2">3 x 3</text-line>
        <white-mode><text-line> Reversed </text-line></white-mode>
        <align mode="right"><text-line>Right 1,00 EUR</text-line></align>
        <align mode="center">
        <image mode="NORMAL">${picturePng().toString('base64')}</image>
        <barcode system="CODE_39" width="DOT_250" height="80" labelPosition="TOP">CAFE-42</barcode>
        <line-feed />
        <qrcode ecl="H" size="4">OPTIONS 2026-0042</qrcode>
        </align>
        <line-feed />
        <paper-cut />`);
}

const out = process.argv[2] || __dirname;
const receipts = {
    'point_of_sale_receipt.bin': pointOfSaleReceipt,
    'node_thermal_printer_receipt.bin': nodeThermalPrinterReceipt,
    'esc_pos_encoder_2_sale.bin': () => escPosEncoder2(escPosEncoderSale),
    'esc_pos_encoder_2_options.bin': () => escPosEncoder2(escPosEncoderOptions),
    'esc_pos_encoder_3_sale.bin': () => escPosEncoder3(escPosEncoderSale),
    'esc_pos_encoder_3_options.bin': () => escPosEncoder3(escPosEncoderOptions),
    'node_escpos_sale.bin': nodeEscposSale,
    'node_escpos_options.bin': nodeEscposOptions,
    'escpos_buffer_sale.bin': escposBufferSale,
    'escpos_buffer_options.bin': escposBufferOptions,
    'xml_escpos_helper_sale.bin': xmlEscposHelperSale,
    'xml_escpos_helper_options.bin': xmlEscposHelperOptions,
};
(async () => {
    for (const [name, make] of Object.entries(receipts)) {
        const bytes = Buffer.from(await make());
        fs.writeFileSync(path.join(out, name), bytes);
        console.log(`${name}: ${bytes.length} bytes`);
    }
})();
