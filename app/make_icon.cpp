// SPDX-License-Identifier: Apache-2.0
// Draws the program's icon, a receipt printer with a receipt coming out, at
// every size a desktop asks for and as a scalable picture, from one table of
// rectangles. The rectangles lie on a 16 x 16 grid and every size is a
// multiple of 16, so each edge falls on a pixel's edge: the small icons are
// as sharp as the large ones instead of a large one scaled down. Run by the
// build.
//   make_icon FOLDER    writes FOLDER/receiptnet.svg and FOLDER/SIZE/receiptnet.png

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int kGrid = 16;
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

struct Rectangle {
    int x, y, width, height;
    const char* color; // #rrggbb, as SVG and QColor both read it
};

// Back to front.
constexpr Rectangle kIcon[] = {
    {4, 1, 8, 9, "#ffffff"},   // the receipt
    {5, 3, 6, 1, "#4a4f57"},   // a line of text on it
    {5, 5, 4, 1, "#4a4f57"},   // a shorter one
    {1, 7, 14, 8, "#2e3238"},  // the printer's body
    {3, 7, 10, 1, "#111316"},  // the paper slot, the receipt's lower end in it
    {2, 9, 12, 1, "#4a4f57"},  // the cover's edge
    {11, 12, 2, 1, "#3ec65a"}, // the ready light
};

QString svg()
{
    QString text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                                  "viewBox=\"0 0 %1 %1\" shape-rendering=\"crispEdges\">\n")
                       .arg(kGrid);
    for (const Rectangle& r : kIcon)
        text += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                    .arg(r.x)
                    .arg(r.y)
                    .arg(r.width)
                    .arg(r.height)
                    .arg(QLatin1StringView(r.color));
    return text + QStringLiteral("</svg>\n");
}

QImage png(int size)
{
    const int unit = size / kGrid;
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    for (const Rectangle& r : kIcon)
        painter.fillRect(r.x * unit, r.y * unit, r.width * unit, r.height * unit, QColor(QLatin1StringView(r.color)));
    return icon;
}

bool writeSvg(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(svg().toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool written = folder.mkpath(QStringLiteral(".")) && writeSvg(folder.filePath(QStringLiteral("receiptnet.svg")));
    for (const int size : kSizes) {
        const QString sized = QString::number(size);
        written = written && folder.mkpath(sized) && png(size).save(folder.filePath(sized + "/receiptnet.png"), "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "make_icon: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
