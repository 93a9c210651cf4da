// Writes the receipts of the preview's corpus: the same sale, encoded by the
// receipt encoders that point-of-sale software on npm uses, as the bytes
// they would send to the printer. No printer is needed; nothing is sent.
//
//   node make_receipts.js OUTPUT_DIR
//
// with @point-of-sale/receipt-printer-encoder and node-thermal-printer where
// node finds them (make_receipts.sh installs them in a scratch folder).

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

const out = process.argv[2] || __dirname;
const receipts = {
    'point_of_sale_receipt.bin': pointOfSaleReceipt,
    'node_thermal_printer_receipt.bin': nodeThermalPrinterReceipt,
};
for (const [name, make] of Object.entries(receipts)) {
    const bytes = make();
    fs.writeFileSync(path.join(out, name), bytes);
    console.log(`${name}: ${bytes.length} bytes`);
}
