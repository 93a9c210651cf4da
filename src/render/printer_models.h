// SPDX-License-Identifier: Apache-2.0
#pragma once

// The receipt printers a preview can stand for: the common sizes of the
// family, each with the resolution, print width and motion units its
// commands are measured in.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace receiptnet::render {

struct PrinterModel {
    std::string_view name;        ///< as `preview --model` and the simulator take it
    std::string_view productName; ///< what a simulated printer of this model reports
    std::string_view family;      ///< the printers it stands for, for the help texts
    int dotsPerInch;
    int paperWidthMm;
    int printWidthDots;
    int unitsAcross;     ///< motion units an inch at power-on, across the paper
    int unitsDown;       ///< and along it
    int lineSpacingDots; ///< the power-on line spacing (ESC 2)

    /// Rows of 2 m of paper: no receipt is longer, and a hostile job can
    /// make the picture no larger.
    constexpr int maxRows() const { return int(2.0 / kMetresPerInch * dotsPerInch); }
    /// The resolution in the unit picture files use, so that viewers show
    /// the receipt at its printed size.
    constexpr int dotsPerMetre() const { return int(dotsPerInch / kMetresPerInch + 0.5); }

private:
    static constexpr double kMetresPerInch = 0.0254;
};

// The 180-dpi models move the paper in half dots (1/360 inch) and the head
// in whole ones; the 203-dpi models likewise (1/406 and 1/203 inch). Both
// space lines 30 dots apart at power-on: 1/6 inch at 180 dpi, 3.75 mm at 203.
inline constexpr std::array kPrinterModels{
    PrinterModel{"tm-t88", "TM-T88V", "TM-T88 class", 180, 80, 512, 180,
                 360, 30},
    PrinterModel{"tm-t20", "TM-T20II", "TM-T20, TM-T82, TM-m30 class", 203,
                 80, 576, 203, 406, 30},
    PrinterModel{"tm-t88-58", "TM-T88V", "TM-T88 class set for 58 mm", 180,
                 58, 360, 180, 360, 30},
    PrinterModel{"tm-t20-58", "TM-T20II", "TM-T20 class set for 58 mm", 203,
                 58, 420, 203, 406, 30},
};

/// Every model, the default first.
inline std::span<const PrinterModel> printerModels()
{
    return kPrinterModels;
}
inline constexpr const PrinterModel& defaultPrinterModel()
{
    return kPrinterModels.front();
}
/// The model of that name (case does not matter); null when there is none.
const PrinterModel* findPrinterModel(std::string_view name);
/// The models' names, comma-separated, for usage errors.
std::string modelNames();
/// A model as the help texts list it: "80 mm paper, 180 dpi, 512 dots
/// across (TM-T88 class)".
std::string modelSummary(const PrinterModel& model);

} // namespace receiptnet::render
