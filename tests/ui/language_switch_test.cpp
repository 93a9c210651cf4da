// SPDX-License-Identifier: Apache-2.0
// The flags on the real windows: what each language shows, what no switch
// may touch, and the selection prompt that follows the language.

#include "ui/click_label.h"
#include "ui/config_form.h"
#include "ui/main_form.h"

#include "ui/modal_box_watcher.h"

#include "printing/print_jobs.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <map>

namespace receiptnet::ui {
namespace {

// Everything a window shows as text, by control name: captions, edits,
// memo, tooltips and the window's own caption. The dialog, parented to the
// main window, keeps its controls to itself.
std::map<QString, QString> shownTexts(const QWidget& window)
{
    // The window's own caption goes in first, keyed by the window's object name, so a changed
    // title shows up in the comparison just as a changed control does.
    std::map<QString, QString> texts{{window.objectName(), window.windowTitle()}};
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // The dialog is parented to the main window but is a window of its own, so this test keeps
        // its controls out of the main window's snapshot; unnamed widgets and Qt's internal "qt_"
        // helpers are left out too, leaving only the named controls the resources address.
        if (w->window() != &window || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        // A widget of none of the four kinds keeps an empty text here, so only its tooltip is
        // compared.
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->text();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            text = edit->text();
        else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
            text = memo->toPlainText();
        // Text and tooltip are joined by "|" so that one string comparison catches a change in
        // either; for example, a button showing "Cut paper" with no tooltip is stored as "Cut
        // paper|".
        texts[w->objectName()] = text + "|" + w->toolTip();
    }
    return texts;
}

// The names whose texts differ between two snapshots.
std::vector<QString> changed(const std::map<QString, QString>& before, const std::map<QString, QString>& after)
{
    // Names come out in the map's sorted order; both snapshots are taken from the same window, so
    // every name in after is also in before.
    std::vector<QString> names;
    for (const auto& [name, text] : after)
        if (before.at(name) != text)
            names.push_back(name);
    return names;
}

// Each test builds a fresh pair of windows, so every test starts from the designed French texts
// with nothing selected.
class LanguageSwitchTest : public ::testing::Test {
protected:
    // A missing control is logged with its name as a non-fatal failure, and the null result is
    // returned to the caller.
    template <typename Widget = QWidget>
    Widget* control(const QWidget& window, const char* name)
    {
        auto* found = window.findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The part before the first "|" is the shown text without the tooltip; at() throws if the
    // window has no control of that name.
    QString mainText(const char* name)
    {
        return shownTexts(MainForm).at(name).section('|', 0, 0);
    }

    QString dialogText(const char* name)
    {
        return shownTexts(ConfigForm).at(name).section('|', 0, 0);
    }

    // A click on the flag with that tag: Image2 is French, Image3 English.
    void clickFlag(int tag)
    {
        // Tag 1 picks Image2, and any other tag picks Image3, so clickFlag(2) is the English flag;
        // emitting clicked reaches whatever handler the window connected to it.
        emit control<ClickLabel>(MainForm, tag == 1 ? "Image2" : "Image3")->clicked();
    }

    // A click on a flag-like control with any tag, wired to the same handler.
    void clickFlagLike(int tag)
    {
        // A plain object carrying only a "tag" property is passed to the flag handler, so the
        // handler is exercised with tags no real flag has; the object lives only for the call.
        QObject flag;
        flag.setProperty("tag", tag);
        MainForm.Image2Click(&flag);
    }

    // The dialog is linked to the main window before any test runs, so a flag click retranslates
    // both windows.
    LanguageSwitchTest() { MainForm.setConfigForm(&ConfigForm); }

    // MainForm is declared before ConfigForm, so it already exists when the dialog is built with
    // it as parent; the lambda reads its selected printer at each call.
    TMainForm MainForm;
    TConfigForm ConfigForm{[this]() -> TPrinterInfo& { return MainForm.SelectedPrinter(); }, &MainForm};
};

// One expected caption for a named control, written in UTF-8.
struct ShownText {
    const char* name;
    const char* text;
};

TEST_F(LanguageSwitchTest, UnitedKingdomFlagSwitchesTwelveMainTextsAndFourteenDialogCaptions)
{
    const auto mainBefore = shownTexts(MainForm);
    const auto dialogBefore = shownTexts(ConfigForm);
    // Tag 2 is the English flag.
    clickFlag(2);

    const std::vector<ShownText> main = {
        {"Label1", "This sample shows how to detect EPSON receipt network printers and start printing without driver !"},
        {"Label2", "Network interface"},
        {"Label7", "Select a printer first"},
        {"Button1", "Search printers"},
        {"Label5", "Tested on EPSON TM T88V"},
        {"Button2", "Print plain text"},
        {"Memo1", "Print plain text\non multiple lines\n"},
        {"Button3", "Print a bitmap"},
        {"Button4", "Cut paper"},
        {"Button5", "Open drawer"},
        {"Button6", "Print barcode"},
        {"Button7", "Configure printer"},
    };
    // Label12 is listed although its text is "Localisation" in both languages, which is why the
    // count of changed names below is one less than this list.
    const std::vector<ShownText> dialog = {
        {"Label1", "Serial Number"}, {"Label2", "Hardware Ver."}, {"Label3", "Software Ver."},
        {"Label4", "MAC Address"},   {"Label5", "Printer ID"},    {"Label6", "Printer Type"},
        {"Label7", "ROM Version"},   {"Label8", "Model Name"},    {"Label9", "IP Address"},
        {"Label10", "Subnet Mask"},  {"Label11", "Gateway"},      {"Label12", "Localisation"},
        {"Label13", "Administrator"}, {"Button2", "Cancel"},
    };
    for (const auto& [name, text] : main)
        EXPECT_EQ(mainText(name), QString::fromUtf8(text)) << name;
    for (const auto& [name, text] : dialog)
        EXPECT_EQ(dialogText(name), QString::fromUtf8(text)) << name;

    // Nothing else changed; Label12 reads the same in both languages.
    EXPECT_EQ(changed(mainBefore, shownTexts(MainForm)).size(), main.size());
    // Fourteen checked entries minus Label12, which reads the same before and after, gives 13
    // changed dialog names.
    EXPECT_EQ(changed(dialogBefore, shownTexts(ConfigForm)).size(), dialog.size() - 1);

    // The memo's print job ends its last line too.
    EXPECT_EQ(printing::plainTextJob(control<QPlainTextEdit>(MainForm, "Memo1")->toPlainText().toStdU16String()),
              "Print plain text\r\non multiple lines\r\n");
}

// The window opens in French, yet the French flag still rewrites the memo and turns the dialog's
// "ID imprimante" into "ID Imprimante", so the resource text is not identical to the designed one.
TEST_F(LanguageSwitchTest, FrenchFlagAtStartChangesOnlyTheMemoAndTheDialogsLabel5)
{
    // The memo holds typed text first, so the check below shows that a French reload replaces it.
    control<QPlainTextEdit>(MainForm, "Memo1")->setPlainText("typed");
    const auto mainBefore = shownTexts(MainForm);
    const auto dialogBefore = shownTexts(ConfigForm);
    EXPECT_EQ(dialogText("Label5"), "ID imprimante");

    clickFlag(1);

    // The result must be exactly one name: no other control, tooltip or the window caption may
    // differ.
    EXPECT_EQ(changed(mainBefore, shownTexts(MainForm)), std::vector<QString>{"Memo1"});
    EXPECT_EQ(mainText("Memo1"), "Impression de texte simple\nSur plusieurs lignes\n");
    EXPECT_EQ(changed(dialogBefore, shownTexts(ConfigForm)), std::vector<QString>{"Label5"});
    EXPECT_EQ(dialogText("Label5"), "ID Imprimante");
}

TEST_F(LanguageSwitchTest, BackToFrenchRestoresTheStartTexts)
{
    // The reference snapshots are taken after a first French click rather than at start, because
    // that click itself changes the memo and Label5.
    clickFlag(1);
    const auto mainFrench = shownTexts(MainForm);
    const auto dialogFrench = shownTexts(ConfigForm);
    clickFlag(2);
    clickFlag(1);
    EXPECT_EQ(shownTexts(MainForm), mainFrench);
    EXPECT_EQ(shownTexts(ConfigForm), dialogFrench);
}

// What the program keeps for its next start, and how it applies it then.
TEST_F(LanguageSwitchTest, AFlagAnnouncesItsLanguageWhichAppliedAtStartShowsTheSameTexts)
{
    std::vector<QString> announced;
    // The code is collected from the signal, so the test sees what would be stored for the next
    // start.
    QObject::connect(&MainForm, &TMainForm::languageChosen, [&](const QString& code) { announced.push_back(code); });
    clickFlag(2);
    clickFlagLike(3);
    // Only the English flag announces; the call with tag 3 adds nothing, which leaves one entry.
    EXPECT_EQ(announced, std::vector<QString>{"EN"});

    // A second pair of windows, built the same way and given the announced code, must match the
    // clicked windows text for text, tooltips and captions included.
    TMainForm nextStart;
    TConfigForm nextDialog{[&nextStart]() -> TPrinterInfo& { return nextStart.SelectedPrinter(); }, &nextStart};
    nextStart.setConfigForm(&nextDialog);
    nextStart.useLanguage(announced.front());
    EXPECT_EQ(shownTexts(nextStart), shownTexts(MainForm));
    EXPECT_EQ(shownTexts(nextDialog), shownTexts(ConfigForm));
}

TEST_F(LanguageSwitchTest, OtherTagsDoNothing)
{
    control<QPlainTextEdit>(MainForm, "Memo1")->setPlainText("typed");
    const auto mainBefore = shownTexts(MainForm);
    const auto dialogBefore = shownTexts(ConfigForm);
    // None of these tags is 1 or 2; the typed memo would reveal a French reload if one happened.
    for (int tag : {0, 3, -1})
        clickFlagLike(tag);
    EXPECT_EQ(shownTexts(MainForm), mainBefore);
    EXPECT_EQ(shownTexts(ConfigForm), dialogBefore);
}

TEST_F(LanguageSwitchTest, TypedTextsAndThePrinterListSurviveSwitches)
{
    // The printers go straight into the registry, and the list learns of them through the
    // printerAdded signal emitted here by hand.
    for (const char* address : {"192.168.1.50", "192.168.1.51"})
        MainForm.printers().FindOrAddPrinter(address, "192.168.1.10");
    emit MainForm.controlChannel().printerAdded(1);
    auto* list = control<QListView>(MainForm, "ListBox1");
    list->setCurrentIndex(list->model()->index(1, 0));
    control<QLineEdit>(MainForm, "Edit1")->setText("ABC123");
    control<QLineEdit>(ConfigForm, "Edit12")->setText("Caisse 2");
    control<QLineEdit>(ConfigForm, "Edit9")->setText("10.0.0.9");

    // English, French, then English: the user's edits and the selection of row 1 must survive each
    // of the three reloads.
    for (int tag : {2, 1, 2})
        clickFlag(tag);

    EXPECT_EQ(mainText("Edit1"), "ABC123");
    EXPECT_EQ(dialogText("Edit12"), "Caisse 2");
    EXPECT_EQ(dialogText("Edit9"), "10.0.0.9");
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "192.168.1.50");
    EXPECT_EQ(MainForm.selectedRow(), 1);
}

TEST_F(LanguageSwitchTest, AFailingSwitchShowsTheErrorBoxAndLeavesTheDialogAlone)
{
    // With Button7 renamed, the English resources' entry for it can no longer find its control.
    control(MainForm, "Button7")->setObjectName("Renamed7");
    testing::ModalBoxWatcher watcher;
    clickFlag(2);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, "Button7:TButton not found.");
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
    // What came before the failing entry is applied; the dialog is untouched.
    EXPECT_EQ(mainText("Button6"), "Print barcode");
    EXPECT_EQ(dialogText("Label1"), "Numéro de série");
}

TEST_F(LanguageSwitchTest, SelectionPromptFollowsTheLanguage)
{
    testing::ModalBoxWatcher watcher;
    // With no printer selected, each button brings up the prompt, whose language is that of the
    // last flag clicked: French at start, English after tag 2, and French again after tag 1.
    control<QAbstractButton>(MainForm, "Button2")->click();
    clickFlag(2);
    control<QAbstractButton>(MainForm, "Button4")->click();
    clickFlag(1);
    control<QAbstractButton>(MainForm, "Button7")->click();
    ASSERT_EQ(watcher.boxes.size(), 3u);
    EXPECT_EQ(watcher.boxes[0].text, "Veuillez sélectionner une imprimante");
    EXPECT_EQ(watcher.boxes[1].text, "Select a printer first");
    EXPECT_EQ(watcher.boxes[2].text, "Veuillez sélectionner une imprimante");
}

} // namespace
} // namespace receiptnet::ui
