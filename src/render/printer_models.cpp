// SPDX-License-Identifier: Apache-2.0
#include "render/printer_models.h"

#include <QByteArrayView>

#include <algorithm>

namespace receiptnet::render {

// Previews are written four dots a byte (two bits a dot), with no byte of
// padding at a row's end.
static_assert(std::all_of(kPrinterModels.begin(), kPrinterModels.end(),
                          [](const PrinterModel& model) { return model.printWidthDots % 4 == 0; }));

const PrinterModel* findPrinterModel(std::string_view name)
{
    const auto found = std::find_if(kPrinterModels.begin(), kPrinterModels.end(), [&](const PrinterModel& model) {
        return QByteArrayView(model.name).compare(QByteArrayView(name), Qt::CaseInsensitive) == 0;
    });
    return found == kPrinterModels.end() ? nullptr : &*found;
}

std::string modelNames()
{
    std::string names;
    for (const PrinterModel& model : kPrinterModels)
        names += (names.empty() ? "" : ", ") + std::string(model.name);
    return names;
}

std::string modelSummary(const PrinterModel& model)
{
    return std::to_string(model.paperWidthMm) + " mm paper, " + std::to_string(model.dotsPerInch) + " dpi, " +
           std::to_string(model.printWidthDots) + " dots across (" + std::string(model.family) + ")";
}

} // namespace receiptnet::render
