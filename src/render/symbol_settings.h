// SPDX-License-Identifier: Apache-2.0
#pragma once

// What a printer of this family keeps for its 2D symbols between commands:
// each symbology's settings and the data stored for it, printed by a later
// command, and the graphics stored in the print buffer. A symbol's data
// comes from one GS ( k command, so each holds at most the 65,532 bytes such
// a command carries; the print area and the 2 m of paper bound what is drawn.
// Each keeps the symbol it last made, until a setting or the data changes.

#include "render/symbol_cache.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace receiptnet::render {

/// GS ( k function 165's models: TM printers print all three.
enum class QrModel : std::uint8_t { One, Two, Micro };

struct QrSettings {
    int moduleSize = 3;      ///< dots a module, 1..16
    int errorCorrection = 0; ///< 0..3: L, M, Q, H
    QrModel model = QrModel::Two; ///< only model 2 is drawn
    std::string data;
    std::shared_ptr<const EncodedSymbol> encoded;
    int encodedMaxVersion = 0; ///< the largest version the print area took when it was encoded
};

struct Pdf417Settings {
    int columns = 0;
    int rows = 0;
    int moduleWidth = 3;     ///< dots, 2..8
    int rowHeight = 3;       ///< module widths, 2..8
    int errorLevel = -1;     ///< 0..8, or -1 to follow `errorRatio`
    int errorRatio = 1;      ///< tenths of the data, 1..40
    bool truncated = false;
    std::string data;
    std::shared_ptr<const EncodedSymbol> encoded;
};

/// Raster graphics stored in the print buffer (GS ( L / GS 8 L function
/// 112), printed by function 50. Held once, at most the size of the job.
struct BufferedGraphics {
    int scaleX = 1;
    int scaleY = 1;
    std::size_t bytesPerRow = 0;
    std::size_t rows = 0;
    std::string data;
};

struct SymbolSettings {
    QrSettings qr;
    Pdf417Settings pdf417;
    BufferedGraphics graphics;
};

} // namespace receiptnet::render
