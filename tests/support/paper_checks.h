// SPDX-License-Identifier: Apache-2.0
#pragma once

// Reading a rendered receipt back: where the ink is, what the notes say,
// what an independent barcode reader makes of it.

#include "render/paper.h"
#include "render/rendered_receipt.h"
#include "text/byte_string.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <string>
#include <string_view>

namespace receiptnet::render::testing {

// Colour indices of the rendered picture.
inline constexpr int kPaperIndex = 0;
inline constexpr int kInkIndex = 1;
inline constexpr int kNoteIndex = 2;

/// A length on paper in dots of a model (the 180-dpi default), for tests
/// that state what the printer's manual states: inches.
inline int inchesToDots(double inches, const PrinterModel& model = defaultPrinterModel())
{
    return int(inches * model.dotsPerInch + 0.5);
}

inline bool inked(const QImage& picture, int x, int y)
{
    return picture.pixelIndex(x, y) == kInkIndex;
}

/// The smallest rectangle holding every black dot (null when there is none).
inline QRect inkBounds(const QImage& picture, QRect area = {})
{
    if (area.isNull())
        area = picture.rect();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (inked(picture, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline int inkCount(const QImage& picture, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += inked(picture, x, y);
    return count;
}

inline bool hasNote(const RenderedReceipt& receipt, std::string_view part)
{
    for (const auto& note : receipt.notes)
        if (note.text.find(part) != std::string::npos)
            return true;
    return false;
}

inline std::string allNotes(const RenderedReceipt& receipt)
{
    std::string text;
    for (const auto& note : receipt.notes)
        text += std::to_string(note.offset) + ": " + note.text + "\n";
    return text;
}

/// What zbarimg reads from the picture, with a quiet zone added around it
/// (the paper's own margins lie outside the print area).
inline std::string decodeBarcode(const QImage& picture)
{
    QTemporaryDir dir;
    QImage padded(picture.width() + 80, picture.height() + 80, QImage::Format_RGB32);
    padded.fill(Qt::white);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (picture.pixelIndex(x, y) == kInkIndex)
                padded.setPixel(x + 40, y + 40, qRgb(0, 0, 0));
    const QString file = dir.filePath("receipt.png");
    padded.save(file);
    QProcess zbar;
    zbar.start("zbarimg", {"--quiet", "--raw", file});
    zbar.waitForFinished(10000);
    return zbar.readAllStandardOutput().trimmed().toStdString();
}

} // namespace receiptnet::render::testing
