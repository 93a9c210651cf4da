// SPDX-License-Identifier: Apache-2.0
// Start against simulated printers over loopback, inside the private network
// namespace: the main window's configure button, the dialog, and the
// exchange carried to the printer until the list shows the outcome.

#include "ui/config_form.h"
#include "ui/main_form.h"

#include "sim/printer_simulator.h"
#include "support/event_loop.h"
#include "support/simulated_printers.h"
#include "ui/modal_box_watcher.h"

#include "net/printer_configuration.h"
#include "protocol/configuration_sequence.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace receiptnet::ui {
namespace {

using receiptnet::sim::PrinterSimulator;
using receiptnet::sim::VirtualPrinter;
using receiptnet::testing::ModalBoxWatcher;
using receiptnet::testing::spinFor;
using receiptnet::testing::spinUntil;
using receiptnet::protocol::configurationRunning;

// Discovery asks each printer five things: the probe and four queries.
constexpr std::size_t kDiscoveryDatagrams = 5;

class ConfigurationStartTest : public receiptnet::testing::SimulatedPrintersTest {
protected:
    void SetUp() override { form->setConfigForm(dialog.get()); }

    /// Starts the printers and searches for them from the window.
    void startPrinters(std::size_t count, const std::function<void(VirtualPrinter&)>& adjust = {})
    {
        SimulatedPrintersTest::startPrinters(count, [&](std::size_t, VirtualPrinter& printer) {
            if (adjust)
                adjust(printer);
        });
        button("Button1")->click();
        ASSERT_TRUE(waitUntilComplete(form->printers(), count));
    }

    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(QLatin1String(name)); }
    QListView* list() { return form->findChild<QListView*>(QStringLiteral("ListBox1")); }
    QString caption(int row) { return list()->model()->index(row, 0).data().toString(); }
    QLineEdit* edit(const char* name) { return dialog->findChild<QLineEdit*>(QLatin1String(name)); }

    /// Selects a row and clicks the configure button; inDialog runs once the
    /// dialog is open and must end it.
    void configure(int row, const std::function<void()>& inDialog)
    {
        list()->setCurrentIndex(list()->model()->index(row, 0));
        bool ran = false;
        QTimer::singleShot(0, dialog.get(), [&] {
            ran = true;
            inDialog();
        });
        button("Button7")->click();
        EXPECT_TRUE(ran) << "the dialog did not open";
    }

    /// Types into an edit of the dialog, then clicks OK.
    std::function<void()> typeThenOk(const char* editName, const char* text)
    {
        return [=, this] {
            edit(editName)->setText(QString::fromUtf8(text));
            dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        };
    }

    TPrinterInfo& record(std::size_t row) { return form->printers().at(row); }

    std::unique_ptr<TMainForm> form = std::make_unique<TMainForm>(SearchScope::LoopbackOnly);
    std::unique_ptr<TConfigForm> dialog = std::make_unique<TConfigForm>(
        [this]() -> TPrinterInfo& { return form->SelectedPrinter(); }, form.get());
};

TEST_F(ConfigurationStartTest, ChangedLocationReachesThePrinterAndTheRow)
{
    startPrinters(2);
    configure(1, typeThenOk("Edit12", "Comptoir"));
    ASSERT_TRUE(spinUntil([&] { return simulator.printer(address(1)).configured.Location == "Comptoir"; }));
    // The closing mode set's acknowledgement ends it without a move.
    ASSERT_TRUE(spinUntil([&] { return simulator.received(address(1)).size() == kDiscoveryDatagrams + 6; }));
    spinFor(100);
    EXPECT_EQ(record(1).ConfigStep, 5);
    EXPECT_FALSE(record(1).PendingChanges);
    EXPECT_EQ(record(1).Location, "Comptoir");
    EXPECT_EQ(caption(1), QStringLiteral("Comptoir (TM-T88V, %1)").arg(QString::fromStdString(address(1))));
    EXPECT_EQ(simulator.received(address(0)).size(), kDiscoveryDatagrams) << "the other printer was left alone";
}

TEST_F(ConfigurationStartTest, MovedPrinterIsListedAndPrintedToAtItsNewAddress)
{
    startPrinters(2);
    configure(0, typeThenOk("Edit9", "127.0.0.60"));
    ASSERT_TRUE(spinUntil([&] { return record(0).ConfigStep == 6; }));
    EXPECT_EQ(record(0).IP, "127.0.0.60");
    EXPECT_EQ(simulator.printer("127.0.0.60").address, "127.0.0.60");
    EXPECT_EQ(caption(0), QStringLiteral("Caisse 1 (TM-T88V, 127.0.0.60)"));

    button("Button4")->click(); // the paper cut
    ASSERT_TRUE(spinUntil([&] { return !simulator.printJobs("127.0.0.60").empty(); }));
    EXPECT_EQ(simulator.printJobs("127.0.0.60"), std::vector<ByteString>{ByteString("\x1B\x69\x00", 3)});
}

TEST_F(ConfigurationStartTest, WithNothingSelectedThePromptShowsAndTheDialogStaysShut)
{
    startPrinters(1);
    ModalBoxWatcher watcher;
    bool opened = false;
    QTimer::singleShot(0, dialog.get(), [&] {
        opened = dialog->isVisible();
        if (opened)
            dialog->reject();
    });
    button("Button7")->click();
    spinFor(50);
    EXPECT_FALSE(opened);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Veuillez sélectionner une imprimante"));
}

// Where the list is clicked: a row, or its empty part below the rows.
constexpr int kEmptyPart = -1;

struct ListDoubleClick {
    const char* name;
    int selectedBefore; // -1: nothing
    int clickedRow;     // or kEmptyPart
    int dialogFor;      // the row whose printer the dialog shows; -1: the prompt instead
};

class ListClicksTest : public ConfigurationStartTest {
protected:
    QPoint where(int row)
    {
        if (row != kEmptyPart)
            return list()->visualRect(list()->model()->index(row, 0)).center();
        return {list()->viewport()->width() / 2, list()->viewport()->height() - 4};
    }
};

class ListDoubleClickTest : public ListClicksTest, public ::testing::WithParamInterface<ListDoubleClick> {};

// A double click anywhere on the list does what the configure button does.
TEST_P(ListDoubleClickTest, StartsTheConfigurationAsTheButtonDoes)
{
    startPrinters(2);
    form->show();
    if (GetParam().selectedBefore >= 0)
        list()->setCurrentIndex(list()->model()->index(GetParam().selectedBefore, 0));
    ModalBoxWatcher watcher;
    QString serial;
    // Runs in the first nested event loop: the dialog's, or the prompt's.
    QTimer::singleShot(0, dialog.get(), [&] {
        if (!dialog->isVisible())
            return;
        serial = edit("Edit1")->text();
        dialog->reject();
    });
    const QPoint at = where(GetParam().clickedRow);
    // A double click arrives after the press of its first click.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    if (GetParam().dialogFor >= 0) {
        EXPECT_EQ(serial, QString::fromStdString(PrinterSimulator::makePrinter(GetParam().dialogFor).serialNumber));
        EXPECT_TRUE(watcher.boxes.empty());
    } else {
        EXPECT_TRUE(serial.isEmpty()) << "the dialog opened";
        ASSERT_EQ(watcher.boxes.size(), 1u);
        EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Veuillez sélectionner une imprimante"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, ListDoubleClickTest,
    ::testing::Values(ListDoubleClick{"OnARow", -1, 1, 1}, ListDoubleClick{"OnAnotherRowThanTheSelected", 0, 1, 1},
                      ListDoubleClick{"OnTheEmptyPartWithARowSelected", 0, kEmptyPart, 0},
                      ListDoubleClick{"OnTheEmptyPartWithNothingSelected", -1, kEmptyPart, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A click on the empty part is no choice of "no printer": the next print
// still goes to the selected one.
TEST_F(ListClicksTest, AClickOnTheEmptyPartKeepsTheSelection)
{
    startPrinters(2);
    form->show();
    list()->setCurrentIndex(list()->model()->index(1, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, where(kEmptyPart));
    EXPECT_EQ(form->selectedRow(), 1);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, where(0));
    EXPECT_EQ(form->selectedRow(), 0);
}

struct QuietEnd {
    const char* name;
    std::function<void(TConfigForm&)> end;
};

class ConfigurationQuietEnd : public ConfigurationStartTest, public ::testing::WithParamInterface<QuietEnd> {};

// Cancelled, or confirmed with nothing changed: nothing is sent, the record
// and the endpoint stay as they were.
TEST_P(ConfigurationQuietEnd, SendsNothing)
{
    startPrinters(1);
    const std::uint16_t port = form->controlChannel().endpoint().port();
    configure(0, [&] { GetParam().end(*dialog); });
    spinFor(200);
    EXPECT_EQ(simulator.received(address(0)).size(), kDiscoveryDatagrams);
    EXPECT_EQ(record(0).ConfigStep, 0);
    EXPECT_FALSE(record(0).PendingChanges);
    EXPECT_EQ(form->controlChannel().endpoint().port(), port);
    EXPECT_TRUE(form->controlChannel().endpoint().isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ConfigurationQuietEnd,
    ::testing::Values(QuietEnd{"Cancel",
                               [](TConfigForm& d) {
                                   d.findChild<QLineEdit*>(QStringLiteral("Edit12"))->setText("Ailleurs");
                                   d.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
                               }},
                      QuietEnd{"NothingChanged",
                               [](TConfigForm& d) { d.findChild<QPushButton*>(QStringLiteral("Button1"))->click(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The second Start comes while the first printer's sequence is still under
// way; both must reach their end.
TEST_F(ConfigurationStartTest, TwoPrintersConfiguredAtOnce)
{
    startPrinters(2, [](VirtualPrinter& p) { p.replyDelay = std::chrono::milliseconds(20); });
    configure(0, typeThenOk("Edit13", "Marie"));
    ASSERT_TRUE(spinUntil([&] { return record(0).ConfigStep >= 2; }));
    configure(1, typeThenOk("Edit9", "127.0.0.61"));
    ASSERT_TRUE(spinUntil([&] { return record(0).ConfigStep == 5 && !record(0).PendingChanges && record(1).ConfigStep == 6; }))
        << "steps " << record(0).ConfigStep << " and " << record(1).ConfigStep;
    EXPECT_EQ(simulator.printer(address(0)).configured.Administrator, "Marie");
    EXPECT_EQ(simulator.printer("127.0.0.61").configured.Administrator, "admin");
    EXPECT_EQ(caption(1), QStringLiteral("Caisse 2 (TM-T88V, 127.0.0.61)"));
}

TEST_F(ConfigurationStartTest, ABindingThatFailsShowsTheErrorBox)
{
    startPrinters(1);
    record(0).LocalIP = "192.0.2.1"; // an interface that has gone away
    ModalBoxWatcher watcher;
    configure(0, typeThenOk("Edit12", "Comptoir"));
    spinFor(100);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(record(0).ConfigStep, 1) << "prepared, though nothing went out";
    EXPECT_EQ(simulator.received(address(0)).size(), kDiscoveryDatagrams);
}

struct DialogExchangeCase {
    const char* name;
    std::function<void(VirtualPrinter&)> trouble; // what the printer does once it has been found
    bool takesTheLocation;
    const char* boxSays; // a part of the one box shown at the end; none when nothing is shown
};

class DialogExchangeTest : public ConfigurationStartTest, public ::testing::WithParamInterface<DialogExchangeCase> {};

// The dialog's OK runs the same driver as the command line: lost datagrams
// and doubled answers are made good, and a printer that falls silent is
// named in one box once its step has been given up, within the step's bound.
TEST_P(DialogExchangeTest, EndsAsThePrinterLetsItAndSaysSoOnlyWhenItFailed)
{
    const DialogExchangeCase& c = GetParam();
    startPrinters(2);
    simulator.modify(address(1), c.trouble);
    ModalBoxWatcher watcher;
    configure(1, typeThenOk("Edit12", "Comptoir"));
    const net::ConfigurationTiming timing;
    const auto bound = timing.exchangeBound(1, false);
    ASSERT_TRUE(spinUntil([&] { return !watcher.boxes.empty() || (record(1).ConfigStep == 5 && !configurationRunning(record(1))); },
                          int(bound.count())));
    spinFor(100);
    EXPECT_EQ(simulator.printer(address(1)).configured.Location == "Comptoir", c.takesTheLocation);
    if (!c.boxSays) {
        EXPECT_TRUE(watcher.boxes.empty());
        EXPECT_EQ(caption(1), QStringLiteral("Comptoir (TM-T88V, %1)").arg(QString::fromStdString(address(1))));
        return;
    }
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_TRUE(watcher.boxes[0].text.contains(QString::fromStdString(address(1)))) << watcher.boxes[0].text.toStdString();
    EXPECT_TRUE(watcher.boxes[0].text.contains(QString::fromUtf8(c.boxSays))) << watcher.boxes[0].text.toStdString();
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::NoIcon);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, DialogExchangeTest,
    ::testing::Values(
        DialogExchangeCase{"AFifthLostEachWaySeed1",
                           [](VirtualPrinter& p) { p.lossShare = 0.2, p.lossSeed = 1; }, true, nullptr},
        DialogExchangeCase{"AFifthLostEachWaySeed2",
                           [](VirtualPrinter& p) { p.lossShare = 0.2, p.lossSeed = 2; }, true, nullptr},
        DialogExchangeCase{"EveryAnswerTwice", [](VirtualPrinter& p) { p.duplicatesAnswers = true; }, true, nullptr},
        DialogExchangeCase{"SilentAfterTheFirstModeSet",
                           [](VirtualPrinter& p) { p.condition.answersBeforeSilence = 2; }, false,
                           "n'a pas envoyé son accusé de réception du mode configuration"},
        DialogExchangeCase{"SilentBeforeTheClosingModeSet",
                           [](VirtualPrinter& p) { p.condition.answersBeforeSilence = 5; }, true,
                           "de la fin de la configuration"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second OK for a printer whose exchange still runs is refused with a word;
// the first exchange goes on to its end, and other printers are not held up.
TEST_F(ConfigurationStartTest, ASecondOkForTheSamePrinterIsRefusedWhileItsExchangeRuns)
{
    startPrinters(2, [](VirtualPrinter& p) { p.replyDelay = std::chrono::milliseconds(100); });
    configure(0, typeThenOk("Edit12", "Comptoir"));
    ModalBoxWatcher watcher;
    configure(0, typeThenOk("Edit12", "Vitrine"));
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text,
              QStringLiteral("L'imprimante Caisse 1 (TM-T88V, %1) est encore en cours de configuration : attendez "
                             "la fin, puis recommencez.")
                  .arg(QString::fromStdString(address(0))));
    configure(1, typeThenOk("Edit12", "Terrasse"));
    ASSERT_TRUE(spinUntil([&] { return simulator.printer(address(1)).configured.Location == "Terrasse"; }, 10000));
    ASSERT_TRUE(spinUntil([&] { return !configurationRunning(record(0)); }, 10000));
    EXPECT_EQ(simulator.printer(address(0)).configured.Location, "Comptoir");
    EXPECT_EQ(watcher.boxes.size(), 1u);
}

} // namespace
} // namespace receiptnet::ui
