// SPDX-License-Identifier: Apache-2.0
// The models a preview stands for: each draws on its own print width at its
// own resolution, so that a line of font A holds as many characters as the
// printer prints, and a name is found whatever its case.

#include "support/paper_checks.h"

#include "render/printer_models.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>

namespace receiptnet::render {
namespace {

using namespace testing;

struct ModelCase {
    const char* name;
    int printWidth;
    int dotsPerInch;
    int fontALine; ///< characters of font A a line holds
};

class PrinterModelsTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(PrinterModelsTest, DrawsOnThePrintWidthAtTheModelsResolution)
{
    const auto& c = GetParam();
    const PrinterModel* model = findPrinterModel(c.name);
    ASSERT_TRUE(model) << c.name;
    EXPECT_EQ(findPrinterModel(QByteArray(c.name).toUpper().toStdString()), model);

    // One character more than the line holds: the last wraps onto a second line.
    const auto receipt = renderReceipt(std::string(std::size_t(c.fontALine) + 1, 'H') + "\n", *model);
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
    EXPECT_EQ(receipt.picture.width(), c.printWidth);
    EXPECT_EQ(receipt.picture.dotsPerMeterX(), int(c.dotsPerInch / 0.0254 + 0.5));
    const QRect ink = inkBounds(receipt.picture);
    EXPECT_GE(ink.right(), (c.fontALine - 1) * 12) << "the first line is not full";
    EXPECT_GT(ink.bottom(), 24) << "nothing wrapped";
    // Two lines 30 dots apart.
    EXPECT_EQ(receipt.picture.height(), 60);
    EXPECT_EQ(model->maxRows(), int(2.0 / 0.0254 * c.dotsPerInch));
}

INSTANTIATE_TEST_SUITE_P(Models, PrinterModelsTest,
                         ::testing::Values(ModelCase{"tm-t88", 512, 180, 42}, ModelCase{"tm-t20", 576, 203, 48},
                                           ModelCase{"tm-t88-58", 360, 180, 30},
                                           ModelCase{"tm-t20-58", 420, 203, 35}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(PrinterModelsTest, TheDefaultIsTheTmT88AndUnknownNamesAreNone)
{
    EXPECT_EQ(defaultPrinterModel().name, "tm-t88");
    EXPECT_EQ(printerModels().front().name, defaultPrinterModel().name);
    for (const char* unknown : {"", "tm", "tm-t88 ", "tm-t8858"})
        EXPECT_EQ(findPrinterModel(unknown), nullptr) << unknown;
    EXPECT_EQ(modelNames(), "tm-t88, tm-t20, tm-t88-58, tm-t20-58");
    EXPECT_EQ(modelSummary(*findPrinterModel("tm-t20-58")),
              "58 mm paper, 203 dpi, 420 dots across (TM-T20 class set for 58 mm)");
}

} // namespace
} // namespace receiptnet::render
