// SPDX-License-Identifier: Apache-2.0
// The main window against simulated printers over loopback, inside the
// private network namespace: search, the list, the print buttons, the
// prompts and error boxes, and closing while the network is busy.

#include "ui/main_form.h"

#include "printing/bmp_reader.h"
#include "printing/raster_command.h"
#include "sim/printer_simulator.h"
#include "support/event_loop.h"
#include "support/simulated_printers.h"
#include "ui/click_label.h"
#include "ui/message_boxes.h"
#include "ui/modal_box_watcher.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace receiptnet::ui {
namespace {

using namespace std::string_literals;
using receiptnet::sim::VirtualPrinter;
using receiptnet::testing::ModalBoxWatcher;
using receiptnet::testing::SimulatedPrintersTest;
using receiptnet::testing::spinFor;
using receiptnet::testing::spinUntil;

constexpr const char* kPrompt = "Veuillez sélectionner une imprimante";

ByteString builtInRasterImage()
{
    std::ifstream file(RECEIPTNET_RESOURCES_DIR "/logo.bmp", std::ios::binary);
    const ByteString bytes{std::istreambuf_iterator<char>(file), {}};
    return printing::rasterImageCommand(printing::readBmp(asBytes(bytes)));
}

class MainFormTest : public SimulatedPrintersTest {
protected:
    // Three printers showing the three forms of caption: the bare address
    // (no model name), model and address, location with model and address.
    void startPrinters(std::size_t count = 3, const std::function<void(VirtualPrinter&)>& adjust = {})
    {
        SimulatedPrintersTest::startPrinters(count, [&](std::size_t i, VirtualPrinter& printer) {
            if (i == 0)
                printer.modelName.clear();
            if (i == 1)
                printer.configured.Location.clear();
            if (adjust)
                adjust(printer);
        });
    }

    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(QLatin1String(name)); }
    QListView* list() { return form->findChild<QListView*>(QStringLiteral("ListBox1")); }
    QString caption(int row) { return list()->model()->index(row, 0).data().toString(); }

    void searchAndWait(std::size_t count = 3)
    {
        button("Button1")->click();
        ASSERT_TRUE(waitUntilComplete(form->printers(), count));
    }

    // The sender works on this thread's event loop, so the loop must run
    // while the printer takes the job.
    bool waitForJobs(const std::string& printer, std::size_t count)
    {
        return spinUntil([&] { return simulator.printJobs(printer).size() >= count; }, 10000);
    }

    void select(int row) { list()->setCurrentIndex(list()->model()->index(row, 0)); }

    std::unique_ptr<TMainForm> form = std::make_unique<TMainForm>(SearchScope::LoopbackOnly);
};

TEST_F(MainFormTest, SearchFillsTheListWithTheThreeCaptionFormsAsRepliesArrive)
{
    startPrinters();
    // Row 2's texts as the list showed them, one entry per change.
    QStringList shownForRow2;
    auto note = [&] {
        if (list()->model()->rowCount() > 2 && (shownForRow2.isEmpty() || shownForRow2.back() != caption(2)))
            shownForRow2 << caption(2);
    };
    QObject::connect(list()->model(), &QAbstractItemModel::rowsInserted, note);
    QObject::connect(list()->model(), &QAbstractItemModel::dataChanged, note);
    // A new record adds one row; a refreshed one repaints its own row only.
    bool oneRowAtATime = true;
    QObject::connect(list()->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { oneRowAtATime &= first == last; });
    QObject::connect(list()->model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) { oneRowAtATime &= from == to; });

    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText(), QLatin1String("127.0.0.1"));
    searchAndWait();
    ASSERT_EQ(list()->model()->rowCount(), 3);
    const QString a2 = QString::fromStdString(address(2));
    EXPECT_EQ(caption(0), QString::fromStdString(address(0)));
    EXPECT_EQ(caption(1), QStringLiteral("TM-T88V (%1)").arg(QString::fromStdString(address(1))));
    EXPECT_EQ(caption(2), QStringLiteral("Caisse 3 (TM-T88V, %1)").arg(a2));
    EXPECT_EQ(shownForRow2, (QStringList{a2, QStringLiteral("TM-T88V (%1)").arg(a2), caption(2)}));
    EXPECT_EQ(list()->sizeHintForRow(0), 17);
    EXPECT_TRUE(oneRowAtATime);

    // A second search refreshes the rows without adding any.
    simulator.modify(address(2), [](VirtualPrinter& p) { p.configured.Location = "R\xE9serve"; });
    button("Button1")->click();
    ASSERT_TRUE(spinUntil([&] { return caption(2).startsWith(QStringLiteral("Réserve")); }));
    EXPECT_EQ(list()->model()->rowCount(), 3);
}

struct LossySearch {
    const char* name;
    double loss; // share each printer loses of what it receives and, apart, of what it sends
};

class SearchOnALossyNetwork : public MainFormTest, public ::testing::WithParamInterface<LossySearch> {};

// One click of Search runs the same discovery as the command line: probe
// rounds and resent queries until every row is read whole, on networks that
// lose datagrams as Wi-Fi does.
TEST_P(SearchOnALossyNetwork, OneClickCompletesEveryRow)
{
    constexpr std::size_t kPrinters = 12;
    SimulatedPrintersTest::startPrinters(kPrinters, [&](std::size_t i, VirtualPrinter& p) {
        p.lossShare = GetParam().loss;
        p.lossSeed = i + 1;
    });
    button("Button1")->click();
    EXPECT_TRUE(waitUntilComplete(form->printers(), kPrinters, 8000));
    EXPECT_EQ(form->printers().size(), kPrinters);
}

INSTANTIATE_TEST_SUITE_P(Losses, SearchOnALossyNetwork,
                         ::testing::Values(LossySearch{"NoLoss", 0}, LossySearch{"AFifteenthLost", 0.05},
                                           LossySearch{"AFifthLost", 0.2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFormTest, PrinterTextIsShownAsPlainText)
{
    startPrinters(1, [](VirtualPrinter& p) {
        p.modelName = "<b>TM</b>";
        p.configured.Location = "<i>Caisse</i>";
    });
    searchAndWait(1);
    EXPECT_EQ(caption(0), QStringLiteral("<i>Caisse</i> (<b>TM</b>, %1)").arg(QString::fromStdString(address(0))));
}

// A row too narrow for its text shows the whole text in a tooltip, as plain
// text; a row that shows it all has none.
TEST_F(MainFormTest, ACutRowShowsItsWholeTextInATooltip)
{
    startPrinters(2, [](VirtualPrinter& p) {
        if (p.address == address(1))
            p.configured.Location = "<b>Caisse</b> du fond, pr\xE8s de la sortie de secours";
    });
    searchAndWait(2);
    form->show();
    const auto tooltipOver = [&](int row) {
        QToolTip::hideText(); // which takes a moment
        EXPECT_TRUE(spinUntil([] { return !QToolTip::isVisible(); }));
        const QPoint at = list()->visualRect(list()->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list()->viewport(), &help);
        return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText() : QString();
    };
    EXPECT_EQ(tooltipOver(1), caption(1));
    EXPECT_TRUE(caption(1).startsWith(QStringLiteral("<b>Caisse</b> du fond, près")));
    EXPECT_EQ(tooltipOver(0), QString());
    QToolTip::hideText();
}

struct PrintCase {
    const char* button;
    ByteString job;
};

class PrintButtons : public MainFormTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintButtons, SendExactlyTheirJobToTheSelectedPrinterOnly)
{
    startPrinters();
    searchAndWait();
    select(1);
    button(GetParam().button)->click();
    ASSERT_TRUE(waitForJobs(address(1), 1));
    spinFor(50);
    EXPECT_EQ(simulator.printJobs(address(1)), std::vector<ByteString>{GetParam().job});
    EXPECT_TRUE(simulator.printJobs(address(0)).empty());
    EXPECT_TRUE(simulator.printJobs(address(2)).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, PrintButtons,
    ::testing::Values(PrintCase{"Button2", "Impression de texte simple\r\nSur plusieurs lignes\r\n"},
                      PrintCase{"Button3", builtInRasterImage()}, PrintCase{"Button4", "\x1B\x69\x00"s},
                      PrintCase{"Button5", "\x1B\x70\x30\x37\x79"s},
                      PrintCase{"Button6", "\x1D\x68\x40\x1D\x48\x32\x1D\x6B\x04" "CODE39\x00"s}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(MainFormTest, JobsClickedWhileOneIsSentFollowInOrder)
{
    startPrinters();
    searchAndWait();
    select(2);
    form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("Reçu"));
    for (const char* name : {"Button2", "Button4", "Button5"})
        button(name)->click();
    ASSERT_TRUE(waitForJobs(address(2), 3));
    // The memo as typed, Windows-1252, with no line break added.
    EXPECT_EQ(simulator.printJobs(address(2)),
              (std::vector<ByteString>{"Re\xE7u"s, "\x1B\x69\x00"s, "\x1B\x70\x30\x37\x79"s}));
}

// The memo goes out as typed, in Windows-1252: a no-break space is 0xA0,
// not the plain space the editor's plain text makes of it, and the editor's
// paragraph and line separators are line breaks.
struct MemoCase {
    const char* name;
    const char16_t* typed;
    ByteString job;
};

class MemoTexts : public MainFormTest, public ::testing::WithParamInterface<MemoCase> {};

TEST_P(MemoTexts, GoOutAsTyped)
{
    startPrinters(1);
    searchAndWait(1);
    select(0);
    form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(QString::fromUtf16(GetParam().typed));
    button("Button2")->click();
    ASSERT_TRUE(waitForJobs(address(0), 1));
    EXPECT_EQ(simulator.printJobs(address(0)), std::vector<ByteString>{GetParam().job});
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemoTexts,
    ::testing::Values(MemoCase{"NoBreakSpaces", u"12\u00A0345,00\u00A0\u20AC", "12\xA0" "345,00\xA0\x80"s},
                      MemoCase{"Paragraphs", u"Total\nMerci\n", "Total\r\nMerci\r\n"s},
                      MemoCase{"LineSeparator", u"Total\u2028Merci", "Total\r\nMerci"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFormTest, WithNothingSelectedEveryButtonShowsThePromptAndConnectsNowhere)
{
    startPrinters();
    searchAndWait();
    ModalBoxWatcher watcher;
    for (const char* name : {"Button2", "Button3", "Button4", "Button5", "Button6", "Button7"}) {
        SCOPED_TRACE(name);
        watcher.boxes.clear();
        button(name)->click();
        ASSERT_EQ(watcher.boxes.size(), 1u);
        EXPECT_EQ(watcher.boxes[0].text, QString::fromUtf8(kPrompt));
        EXPECT_EQ(watcher.boxes[0].title, QLatin1String(kApplicationTitle));
        EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::NoIcon);
    }
    spinFor(200);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(simulator.printJobs(address(i)).empty());
}

TEST_F(MainFormTest, ARefusedConnectionShowsTheSocketErrorAndTheNextClickConnects)
{
    startPrinters();
    searchAndWait();
    simulator.modify(address(0), [](VirtualPrinter& p) { p.printPort = sim::PrintPort::Refuse; });
    select(0);
    ModalBoxWatcher watcher;
    button("Button4")->click();
    ASSERT_TRUE(spinUntil([&] { return !watcher.boxes.empty(); }));
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Erreur de socket # 10061\nConnexion refusée."));
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(watcher.boxes[0].title, QLatin1String(kApplicationTitle));

    simulator.modify(address(0), [](VirtualPrinter& p) { p.printPort = sim::PrintPort::Listen; });
    button("Button4")->click();
    ASSERT_TRUE(waitForJobs(address(0), 1));
    EXPECT_EQ(simulator.printJobs(address(0)), std::vector<ByteString>{"\x1B\x69\x00"s});
    EXPECT_EQ(watcher.boxes.size(), 1u);
}

TEST_F(MainFormTest, AProtocolErrorIsAPlainBoxWhileReceptionWaitsAndNothingIsLost)
{
    constexpr std::size_t kPrinters = 20;
    const std::string refusing = address(0);
    startPrinters(kPrinters, [&](VirtualPrinter& p) {
        if (p.address == refusing)
            p.status = 0x0100;
    });
    // The registry's sizes seen while the box is open: reception waits, so
    // there is one.
    std::set<std::size_t> sizesBehindTheBox;
    ModalBoxWatcher watcher(300, [&] { sizesBehindTheBox.insert(form->printers().size()); });
    button("Button1")->click();
    ASSERT_TRUE(waitUntilComplete(form->printers(), kPrinters - 1));
    spinFor(100);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Protocol error"));
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(watcher.boxes[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(sizesBehindTheBox.size(), 1u);
    // Everybody else was found in full; the refusing printer was not listed.
    ASSERT_EQ(form->printers().size(), kPrinters - 1);
    for (std::size_t row = 0; row < form->printers().size(); ++row)
        EXPECT_NE(form->printers().at(row).IP, refusing);
}

// A burst of refusals is one box: those that come while it is up are counted
// in it, and none of them brings another box once it is closed; the other
// printers' replies, which waited, are then handled in full.
TEST_F(MainFormTest, ABurstOfRefusalsIsOneBoxThatCountsThem)
{
    constexpr std::size_t kPrinters = 43;
    constexpr std::size_t kAnswering = 3;
    startPrinters(kPrinters, [&](VirtualPrinter& p) {
        if (p.address != address(0) && p.address != address(1) && p.address != address(2))
            p.status = 0x0100;
    });
    const QString everyRefusal = QStringLiteral("Protocol error (\u00D7%1)").arg(kPrinters - kAnswering);
    std::set<std::size_t> sizesBehindTheBox;
    ModalBoxWatcher watcher(0, [&] { sizesBehindTheBox.insert(form->printers().size()); });
    watcher.keepOpen = [&](const QMessageBox& box) { return box.text() != everyRefusal; };
    button("Button1")->click();
    ASSERT_TRUE(waitUntilComplete(form->printers(), kAnswering));
    spinFor(300);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, everyRefusal);
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(sizesBehindTheBox.size(), 1u) << "replies were handled while the box was up";
    EXPECT_EQ(form->printers().size(), kAnswering);
}

// The box blocks nothing: the window closes, and the program ends, with the
// box up and refusals still coming.
TEST_F(MainFormTest, TheWindowClosesWhileARefusalIsShown)
{
    startPrinters(300, [](VirtualPrinter& p) { p.status = 0x0100; });
    form->show();
    button("Button1")->click();
    ASSERT_TRUE(spinUntil([] { return receiptnet::testing::shownMessageBox() != nullptr; }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTimer::singleShot(0, form.get(), &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0);
    form.reset();
    EXPECT_EQ(receiptnet::testing::shownMessageBox(), nullptr);
    spinFor(200);
}

TEST_F(MainFormTest, ASearchThatCannotBindShowsTheErrorBoxAndKeepsTheList)
{
    startPrinters();
    searchAndWait();
    auto* interfaces = form->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    interfaces->addItem(QStringLiteral("192.0.2.1")); // not an address of this computer
    interfaces->setCurrentIndex(interfaces->count() - 1);
    ModalBoxWatcher watcher;
    button("Button1")->click();
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_TRUE(watcher.boxes[0].text.startsWith(QStringLiteral("Erreur de socket # 10049\n")))
        << watcher.boxes[0].text.toStdString();
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(list()->model()->rowCount(), 3);
}

TEST_F(MainFormTest, ClosingWhileRepliesStillArriveEndsCleanly)
{
    startPrinters(300);
    form->show();
    button("Button1")->click();
    ASSERT_TRUE(spinUntil([&] { return form->printers().size() >= 10; }));
    // The loop ends as the program's does: the window closes, exec returns.
    QTimer::singleShot(0, form.get(), &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0);
    form.reset();
    // Replies already on their way find no handler and no registry.
    spinFor(200);
}

// Closing with a job on its way asks, in the window's language, whether to
// wait for it or abandon it. Each row closes the window while a long text job
// is read slowly and a cut waits behind it.
struct CloseCase {
    const char* name;
    std::vector<int> flagTags; // clicked in this order; none: the window stays in French
    const char* question;
    const char* button; // the one pressed
    bool whole;         // the text job arrives whole, the cut after it
};

constexpr const char* kFrenchQuestion =
    "Un travail d'impression est encore en cours d'envoi. Attendre la fin de l'envoi pour fermer la fenêtre, ou "
    "abandonner ce travail ? Un travail abandonné est coupé, et l'imprimante en est avertie.";

class ClosingWithAJobInFlight : public MainFormTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingWithAJobInFlight, AsksAndWaitsOrCutsTheJobWithAReset)
{
    const CloseCase& row = GetParam();
    startPrinters(1, [](VirtualPrinter& p) { p.printPortHabits.bytesPerSecond = 2 << 20; });
    searchAndWait(1);
    select(0);
    for (int tag : row.flagTags) {
        auto* flag = form->findChild<ClickLabel*>(tag == 2 ? QStringLiteral("Image3") : QStringLiteral("Image2"));
        emit flag->clicked();
    }
    const QString line = QString(79, QLatin1Char('x')) + QLatin1Char('\n');
    form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(line.repeated(40000)); // 3.2 MB: some 1.5 s
    form->show();
    button("Button2")->click();
    button("Button4")->click();
    spinFor(200); // the text job is on its way

    QString asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QMessageBox* box = receiptnet::testing::shownMessageBox();
        if (!box || !asked.isEmpty())
            return;
        asked = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8(row.button))
                b->click();
    });
    answer.start(5);
    QTimer::singleShot(0, form.get(), &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(asked, QString::fromUtf8(row.question));
    form.reset();

    const std::size_t expectedJobs = row.whole ? 2 : 1;
    ASSERT_TRUE(simulator.waitForPrintJobs(address(0), expectedJobs, std::chrono::seconds(10)));
    spinFor(200);
    const auto jobs = simulator.printJobs(address(0));
    const auto ends = simulator.jobEnds(address(0));
    ASSERT_EQ(jobs.size(), expectedJobs);
    if (row.whole) {
        EXPECT_EQ(jobs[0].size(), std::size_t(81 * 40000));
        EXPECT_EQ(jobs[1], "\x1B\x69\x00"s);
        EXPECT_EQ(ends, (std::vector{sim::JobEnd::EndOfStream, sim::JobEnd::EndOfStream}));
    } else {
        EXPECT_LT(jobs[0].size(), std::size_t(81 * 40000));
        EXPECT_EQ(ends, std::vector{sim::JobEnd::Reset}) << "the printer must be able to tell the job was cut";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ClosingWithAJobInFlight,
    ::testing::Values(
        CloseCase{"FrenchAbandon", {}, kFrenchQuestion, "Abandonner", false},
        CloseCase{"EnglishWait", {2},
                  "A print job is still being sent. Wait until it is sent to close the window, or abandon the job? "
                  "An abandoned job is cut short, and the printer is told so.",
                  "Wait", true},
        CloseCase{"FrenchAgainWait", {2, 1}, kFrenchQuestion, "Attendre", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::ui
