// SPDX-License-Identifier: Apache-2.0
// The demo a newcomer starts with no printer: the window against the
// program's own simulated printers, searching from loopback, every print
// button landing a job file in the demo's folder.

#include "demo_printers.h"

#include "support/event_loop.h"
#include "support/records_complete.h"
#include "ui/main_form.h"

#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace receiptnet::app {
namespace {

using receiptnet::testing::recordsComplete;
using receiptnet::testing::spinUntil;

// Files of the folder with that extension: each job is kept as a .bin with
// the picture of its receipt beside it as a .png.
std::size_t filesIn(const std::filesystem::path& folder, const char* extension)
{
    return std::size_t(std::count_if(std::filesystem::directory_iterator(folder), {},
                                     [&](const auto& entry) { return entry.path().extension() == extension; }));
}

TEST(Demo, SearchFindsTheSimulatedPrintersAndEveryPrintButtonLandsAJobFileAndItsPicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path jobs = folder.filePath(QStringLiteral("jobs")).toStdString();
    DemoPrinters printers(jobs);
    ui::TMainForm form(ui::SearchScope::LoopbackOnly);

    auto* interfaces = form.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_EQ(interfaces->count(), 1);
    EXPECT_EQ(interfaces->currentText(), QLatin1String("127.0.0.1"));

    form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    ASSERT_TRUE(spinUntil([&] { return recordsComplete(form.printers(), printers.addresses().size()); }));
    auto* list = form.findChild<QListView*>(QStringLiteral("ListBox1"));
    list->setCurrentIndex(list->model()->index(0, 0));
    const char* buttons[] = {"Button2", "Button3", "Button4", "Button5", "Button6"};
    for (const char* name : buttons)
        form.findChild<QPushButton*>(QLatin1String(name))->click();
    EXPECT_TRUE(spinUntil([&] { return filesIn(jobs, ".bin") == std::size(buttons); }, 10000)) << filesIn(jobs, ".bin");
    EXPECT_TRUE(spinUntil([&] { return filesIn(jobs, ".png") == std::size(buttons); }, 10000)) << filesIn(jobs, ".png");
}

} // namespace
} // namespace receiptnet::app
