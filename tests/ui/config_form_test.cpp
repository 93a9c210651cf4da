// SPDX-License-Identifier: Apache-2.0
// The configuration dialog on the offscreen platform: its layout, what it
// shows, and what OK, Cancel and a refusal make of the edits.

#include "ui/config_form.h"
#include "ui/language_switch.h"
#include "ui/modal_result.h"

#include "support/discovered_printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace receiptnet;
using namespace receiptnet::ui;
using receiptnet::testing::discoveredPrinter;

namespace {

// One designed control: its object name, the Qt class name the meta-object must report, geometry
// in pixels inside the dialog, tab position and the text it holds once built.
struct ControlRow {
    const char* name;
    const char* kind;
    int left, top, width, height;
    int tab; // -1: not a tab stop
    // For line edits this is the edit's own name, which it holds until EditPrinter fills it from
    // the printer record.
    const char* text;
    // Compared only for QLineEdit rows: the eight edits on the left are read-only, the five on the
    // right editable.
    bool readOnly = false;
};

// The dialog as designed, one row per control.
const ControlRow kLayout[] = {
    {"Label1", "QLabel", 16, 20, 108, 17, -1, "Numéro de série"},
    {"Label2", "QLabel", 16, 52, 115, 17, -1, "Version matérielle"},
    {"Label3", "QLabel", 16, 84, 107, 17, -1, "Version logicielle"},
    {"Label4", "QLabel", 16, 116, 89, 17, -1, "Adresse MAC"},
    {"Label5", "QLabel", 16, 148, 91, 17, -1, "ID imprimante"},
    {"Label6", "QLabel", 16, 180, 119, 17, -1, "Type d'imprimante"},
    {"Label7", "QLabel", 16, 212, 86, 17, -1, "Version ROM"},
    {"Label8", "QLabel", 16, 244, 123, 17, -1, "Modèle imprimante"},
    {"Label9", "QLabel", 360, 116, 71, 17, -1, "Adresse IP"},
    {"Label10", "QLabel", 360, 148, 100, 17, -1, "Masque réseau"},
    {"Label11", "QLabel", 360, 180, 69, 17, -1, "Passerelle"},
    {"Label12", "QLabel", 360, 212, 77, 17, -1, "Localisation"},
    {"Label13", "QLabel", 360, 244, 94, 17, -1, "Administrateur"},
    {"CheckBox1", "QCheckBox", 360, 52, 97, 17, 0, "DHCP"},
    {"CheckBox2", "QCheckBox", 480, 52, 97, 17, 1, "APIPA"},
    {"CheckBox3", "QCheckBox", 360, 84, 97, 17, 2, "PING"},
    {"Edit1", "QLineEdit", 144, 16, 200, 25, 3, "Edit1", true},
    {"Edit2", "QLineEdit", 144, 48, 200, 25, 4, "Edit2", true},
    {"Edit3", "QLineEdit", 144, 80, 200, 25, 5, "Edit3", true},
    {"Edit4", "QLineEdit", 144, 112, 200, 25, 6, "Edit4", true},
    {"Edit5", "QLineEdit", 144, 144, 200, 25, 7, "Edit5", true},
    {"Edit6", "QLineEdit", 144, 176, 200, 25, 8, "Edit6", true},
    {"Edit7", "QLineEdit", 144, 208, 200, 25, 9, "Edit7", true},
    {"Edit8", "QLineEdit", 144, 240, 200, 25, 10, "Edit8", true},
    {"Edit9", "QLineEdit", 472, 112, 200, 25, 11, "Edit9"},
    {"Edit10", "QLineEdit", 472, 144, 200, 25, 12, "Edit10"},
    {"Edit11", "QLineEdit", 472, 176, 200, 25, 13, "Edit11"},
    {"Edit12", "QLineEdit", 472, 208, 200, 25, 14, "Edit12"},
    {"Edit13", "QLineEdit", 472, 240, 200, 25, 15, "Edit13"},
    {"Button1", "QPushButton", 152, 296, 150, 33, 16, "OK"},
    {"Button2", "QPushButton", 392, 296, 150, 33, 17, "Annuler"},
};

// Any control that is neither label nor line edit is taken to be a QAbstractButton, so kLayout
// must hold only labels, line edits, check boxes and push buttons.
QString designText(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return static_cast<const QAbstractButton*>(control)->text();
}

class ConfigFormTest : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value; a missing child is reported by name and null is still returned.
    template <typename Control>
    Control* control(const char* name)
    {
        auto* found = form.findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Builds names such as "Edit12" or "CheckBox2" from the numbers used in kLayout.
    QLineEdit* edit(int number) { return control<QLineEdit>(qPrintable(QString("Edit%1").arg(number))); }
    QCheckBox* box(int number) { return control<QCheckBox>(qPrintable(QString("CheckBox%1").arg(number))); }

    /// Opens the dialog and does whileOpen once it runs modally; whileOpen
    /// must end the dialog. Returns EditPrinter's result.
    int run(const std::function<void()>& whileOpen)
    {
        bool ran = false;
        // The zero-delay timer is queued before EditPrinter starts its modal loop and fires inside
        // it, which is why whileOpen sees the shown dialog; the timer is tied to form, so it is
        // dropped if form goes first.
        QTimer::singleShot(0, &form, [&] {
            ran = true;
            EXPECT_TRUE(form.isVisible());
            whileOpen();
        });
        const int result = form.EditPrinter();
        // ran stays false only if EditPrinter returned before its loop dispatched the timer.
        EXPECT_TRUE(ran);
        return result;
    }

    // A real mouse click rather than click(), so the button's own press and release handling runs.
    void clickOk() { QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton); }

    // Declared before form so the record exists when the dialog is built; the dialog's lambda
    // returns it by reference on every call, so a test may change fields before run or during it
    // and the dialog reads the current values.
    TPrinterInfo printer = discoveredPrinter();
    TConfigForm form{[this]() -> TPrinterInfo& { return printer; }};
};

TEST_F(ConfigFormTest, LayoutIsTheDesignedOne)
{
    EXPECT_EQ(form.objectName(), "ConfigForm");
    EXPECT_EQ(form.windowTitle(), "Configuration");
    EXPECT_EQ(form.size(), QSize(717, 347));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "a fixed frame";
    // Pixel size 15 is required both on the dialog and, below, on each control; Liberation Sans is
    // accepted where the platform substitutes it for Arial.
    EXPECT_EQ(form.font().pixelSize(), 15);
    EXPECT_TRUE(QFontInfo(form.font()).family() == "Arial" || QFontInfo(form.font()).family() == "Liberation Sans")
        << qPrintable(QFontInfo(form.font()).family());

    // Indexed by row.tab; the thirteen labels, at -1, leave their slots null.
    std::vector<QWidget*> tabOrder(std::size(kLayout));
    for (const ControlRow& row : kLayout) {
        SCOPED_TRACE(row.name);
        auto* widget = form.findChild<QWidget*>(row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), row.kind);
        EXPECT_EQ(widget->geometry(), QRect(row.left, row.top, row.width, row.height));
        EXPECT_EQ(designText(widget), QString::fromUtf8(row.text));
        EXPECT_EQ(widget->font().pixelSize(), 15);
        if (const auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(lineEdit->isReadOnly(), row.readOnly);
        }
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
        EXPECT_EQ((widget->focusPolicy() & Qt::TabFocus) != 0, row.tab >= 0);
        if (row.tab >= 0)
            tabOrder[std::size_t(row.tab)] = widget;
    }
    // Tab numbers run 0 to 17 without gaps, so the 18 non-null entries fill the front of the
    // 31-slot vector and truncating to their count drops only the nulls.
    tabOrder.resize(std::size_t(std::count_if(tabOrder.begin(), tabOrder.end(), [](QWidget* w) { return w; })));
    for (std::size_t i = 0; i < tabOrder.size(); ++i) {
        // Walks Qt's focus chain from each tab stop, skipping widgets without tab focus; the chain
        // is circular, so the walk always comes back to a stop, and the modulo makes Button2 (17)
        // lead back to CheckBox1 (0).
        QWidget* next = tabOrder[i]->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, tabOrder[(i + 1) % tabOrder.size()]) << "after " << qPrintable(tabOrder[i]->objectName());
    }
    // OK being the default button is what lets Return in an edit end the dialog, as EnterIsOk
    // checks.
    EXPECT_TRUE(control<QPushButton>("Button1")->isDefault());
    EXPECT_FALSE(control<QPushButton>("Button2")->isDefault());
}

TEST_F(ConfigFormTest, ShowsTheSelectedPrinter)
{
    run([&] {
        // Edit1 to Edit13 in order, as discoveredPrinter fills the record.
        const QString expected[] = {"J7NF012345", "1.05", "2.10", "001122AABBCC", "32", "1", "200", "TM-T88V",
                                    "192.168.1.50", "255.255.255.0", "192.168.1.1", "Caisse 1", "admin"};
        for (int i = 1; i <= 13; ++i)
            EXPECT_EQ(edit(i)->text(), expected[i - 1]) << "Edit" << i;
        EXPECT_FALSE(box(1)->isChecked());
        EXPECT_FALSE(box(2)->isChecked());
        EXPECT_FALSE(box(2)->isEnabled()) << "APIPA only with DHCP";
        EXPECT_TRUE(box(3)->isChecked());
        // reject ends the modal loop so run can return.
        form.reject();
    });
}

TEST_F(ConfigFormTest, VersionBytesThreeAndZeroShowAsThreePointZeroZero)
{
    // 0x0003 holds 3 in its low byte and 0 in its high byte; the dialog shows the low byte before
    // the point and the high byte padded to two digits after it, giving "3.00" rather than "0.03".
    printer.HardwareVersion = 0x0003;
    run([&] {
        EXPECT_EQ(edit(2)->text(), "3.00");
        form.reject();
    });
}

// A printer whose TCP/IP reply has not come: DHCP alone is shown, APIPA enabled.
TEST_F(ConfigFormTest, PrinterWithoutTcpIpReplyShowsDhcp)
{
    // Flags 0 and an empty address stand for a record no TCP/IP reply has filled; DHCP is then
    // checked although no flag bit says so, which the DhcpOnWithoutItsBit case below sends as a
    // change.
    printer.IPFlags = 0;
    printer.IPAddress.clear();
    run([&] {
        EXPECT_TRUE(box(1)->isChecked());
        EXPECT_FALSE(box(2)->isChecked());
        EXPECT_TRUE(box(2)->isEnabled());
        EXPECT_FALSE(box(3)->isChecked());
        EXPECT_EQ(edit(9)->text(), "");
        form.reject();
    });
}

TEST_F(ConfigFormTest, OkWithNothingEditedIsIgnore)
{
    // OK with no edit gives mrIgnore rather than mrOk and builds nothing, so the caller can tell a
    // confirmation with nothing to send from a real edit.
    EXPECT_EQ(run([&] { clickOk(); }), mrIgnore);
    EXPECT_TRUE(form.changes().empty());
}

// Every byte a printer may send in a text shows and reads back unchanged, so
// an untouched location is never sent again.
TEST_F(ConfigFormTest, UntouchedEightBitTextsAreNoChange)
{
    printer.Location.clear();
    // Every byte but 0; together with René, the euro sign and all five undefined bytes in
    // Administrator, this relies on decode and encode being exact inverses, so each edit reads
    // back to the record's bytes and OK still finds no change.
    for (int byte = 1; byte < 256; ++byte)
        printer.Location += static_cast<char>(byte);
    printer.Administrator = "Ren\xE9 \x80\x81\x8D\x8F\x90\x9D";
    EXPECT_EQ(run([&] { clickOk(); }), mrIgnore);
}

TEST_F(ConfigFormTest, OkBuildsWhatChangedAsTheRecordIsAtThatMoment)
{
    // What changed is decided at OK against the record as it is then: Administrator, typed as
    // René, now equals the refreshed record and is not sent, while Location still differs from the
    // refreshed "Réserve" and is the one change.
    const int result = run([&] {
        edit(12)->setText("Comptoir");
        edit(13)->setText("Ren\u00E9");
        // A reply refreshed the record while the dialog was open.
        printer.Administrator = "Ren\xE9";
        printer.Location = "Réserve";
        clickOk();
    });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(form.changes().size(), 1u);
    // Offset 6 holds a four-byte field of the change's datagram and offset 14 the NUL-terminated
    // location; the next test checks offset 14 too.
    EXPECT_EQ(form.changes()[0].datagram.substr(6, 4), ByteString("\0\0\0\x03", 4));
    EXPECT_EQ(form.changes()[0].datagram.substr(14, 9), ByteString("Comptoir\0", 9));
}

TEST_F(ConfigFormTest, LocationEncodedAsTheWindowsCodePage)
{
    run([&] {
        edit(12)->setText("Caf\u00E9 \u20AC");
        clickOk();
    });
    ASSERT_EQ(form.changes().size(), 1u);
    // é and € typed as Unicode reach the datagram as the single bytes 0xE9 and 0x80 with a
    // terminating NUL, not as UTF-8.
    EXPECT_EQ(form.changes()[0].datagram.substr(14, 7), ByteString("Caf\xE9 \x80\0", 7));
}

// APIPA's enabled state is set when the dialog opens and nowhere else; its
// check mark is read whenever DHCP is on.
TEST_F(ConfigFormTest, ApipaCheckedButDisabledCountsOnceDhcpIsOn)
{
    // Opened with these flags, APIPA is checked and disabled; clicking DHCP on leaves it disabled,
    // yet its mark still counts: the flag bytes are 00 14, against 00 04 for DHCP alone in the
    // DhcpOnWithoutItsBit case.
    printer.IPFlags = 0x1080; // fixed address, APIPA bit
    run([&] {
        EXPECT_TRUE(box(2)->isChecked());
        EXPECT_FALSE(box(2)->isEnabled());
        QTest::mouseClick(box(1), Qt::LeftButton);
        EXPECT_FALSE(box(2)->isEnabled());
        clickOk();
    });
    ASSERT_EQ(form.changes().size(), 1u);
    EXPECT_EQ(form.changes()[0].datagram.substr(21, 2), ByteString("\x00\x14", 2));
}

TEST_F(ConfigFormTest, ApipaStaysEnabledButIgnoredOnceDhcpIsOff)
{
    // Opened with DHCP and APIPA, APIPA is enabled; turning DHCP off leaves it enabled and
    // checked, yet the bytes sent are 80 00, the same as the ApipaBitWithAFixedAddress case, so
    // the mark is not read without DHCP.
    printer.IPFlags = 0x1400; // DHCP with APIPA
    run([&] {
        QTest::mouseClick(box(1), Qt::LeftButton);
        EXPECT_TRUE(box(2)->isEnabled());
        EXPECT_TRUE(box(2)->isChecked());
        clickOk();
    });
    ASSERT_EQ(form.changes().size(), 1u);
    EXPECT_EQ(form.changes()[0].datagram.substr(21, 2), ByteString("\x80\x00", 2));
}

// OK with nothing touched sends the flags the check marks make of the
// printer's: a set nobody typed when its flags hold more than they show.
struct UnchangedOkCase {
    const char* name;
    std::uint16_t ipFlags;
    // name becomes the gtest case name; ipFlags is stored in the record before the dialog opens.
    const char* sentFlags; // the TCP/IP set's two flag bytes; nullptr: nothing sent
};

class ConfigFormUnchangedOkTest : public ConfigFormTest, public ::testing::WithParamInterface<UnchangedOkCase> {};

TEST_P(ConfigFormUnchangedOkTest, SendsTheFlagsTheCheckMarksMake)
{
    const UnchangedOkCase& c = GetParam();
    printer.IPFlags = c.ipFlags;
    const int result = run([&] { clickOk(); });
    // A null sentFlags means the marks reproduce the record's flags, so OK must behave as with
    // nothing edited.
    if (!c.sentFlags) {
        EXPECT_EQ(result, mrIgnore);
        EXPECT_TRUE(form.changes().empty());
        return;
    }
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(form.changes().size(), 1u);
    // Otherwise the whole 35-byte TCP/IP set goes out although no field was typed, carrying the
    // flags the marks make.
    EXPECT_EQ(form.changes()[0].datagram.size(), 35u);
    EXPECT_EQ(form.changes()[0].datagram.substr(21, 2), ByteString(c.sentFlags, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ConfigFormUnchangedOkTest,
    ::testing::Values(UnchangedOkCase{"FixedAddressPing", 0x0880, nullptr},
                      UnchangedOkCase{"DhcpApipaPing", 0x1C00, nullptr},
                      UnchangedOkCase{"BitsTheMarksCannotShow", 0x0881, "\x80\x08"},
                      UnchangedOkCase{"DhcpOnWithoutItsBit", 0x0000, "\x00\x04"},
                      UnchangedOkCase{"ApipaBitWithAFixedAddress", 0x1080, "\x80\x00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Return in Edit11, the gateway edit, ends the dialog through the default OK button, and the new
// gateway yields one 35-byte TCP/IP set.
TEST_F(ConfigFormTest, EnterIsOk)
{
    const int result = run([&] {
        edit(11)->setFocus();
        edit(11)->setText("192.168.1.254");
        QTest::keyClick(edit(11), Qt::Key_Return);
    });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(form.changes().size(), 1u);
    EXPECT_EQ(form.changes()[0].datagram.size(), 35u);
}

struct CancelCase {
    const char* name;
    // One way of dismissing the open dialog, applied to the fixture's form.
    std::function<void(TConfigForm&)> cancel;
};

class ConfigFormCancelTest : public ConfigFormTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ConfigFormCancelTest, EndsWithCancelAndKeepsTheLastChanges)
{
    // The first run confirms "Comptoir" so that changes() holds one entry before the cancelled
    // run.
    EXPECT_EQ(run([&] {
                  edit(12)->setText("Comptoir");
                  clickOk();
              }),
              mrOk);
    // Copied by value so the last comparison is not made against the same vector the dialog may
    // rewrite.
    const std::vector<SettingChange> built = form.changes();
    EXPECT_EQ(run([&] {
                  edit(12)->setText("Ailleurs");
                  GetParam().cancel(form);
              }),
              mrCancel);
    // The cancelled run's "Ailleurs" edit must neither clear nor rebuild the list the earlier OK
    // built.
    EXPECT_EQ(form.changes(), built);
}

// The three ways are the Annuler button, Escape pressed in an edit, and close() as the window's
// close box would do; each must end with mrCancel.
INSTANTIATE_TEST_SUITE_P(
    Ways, ConfigFormCancelTest,
    ::testing::Values(
        CancelCase{"Annuler",
                   [](TConfigForm& f) {
                       QTest::mouseClick(f.findChild<QPushButton*>("Button2"), Qt::LeftButton);
                   }},
        CancelCase{"Escape", [](TConfigForm& f) { QTest::keyClick(f.findChild<QLineEdit*>("Edit12"), Qt::Key_Escape); }},
        CancelCase{"CloseBox", [](TConfigForm& f) { f.close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// An unreadable address stops OK with a box naming the field; the dialog
// stays open with the text in place for the user to mend.
TEST_F(ConfigFormTest, UnreadableAddressIsRefusedAndTheDialogStaysOpen)
{
    QString refusal;
    const int result = run([&] {
        edit(10)->setText("255.255.255.O");
        // The message box runs its own modal loop inside clickOk, so this second timer is armed
        // first; it fires inside that loop, keeps the box's text and accepts it, and only then
        // does clickOk return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            refusal = box->text();
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->accept();
        });
        clickOk();
        // After the refusal nothing is built, the bad text stays and focus is on the refused edit;
        // mending it and changing the location then lets OK end the dialog with one change.
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.changes().empty());
        EXPECT_EQ(edit(10)->text(), "255.255.255.O");
        EXPECT_EQ(form.focusWidget(), edit(10));
        edit(10)->setText("255.255.255.0");
        edit(12)->setText("Comptoir");
        clickOk();
    });
    // The refusal names the field by the label beside Edit10.
    EXPECT_TRUE(refusal.contains("Masque réseau")) << qPrintable(refusal);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(form.changes().size(), 1u);
}

// The refusal is worded in the language last applied to the dialog and
// names the field by its label as the dialog shows it then.
struct RefusalCase {
    const char* name;
    // applied in order before the dialog opens; macKnown false clears the record's MAC address;
    // edited and focused are edit numbers as in kLayout; shown is the refusal's exact text.
    std::vector<const char*> languages; // applied in turn before opening
    bool macKnown;
    int edited;
    const char* typed;
    const char* shown;
    int focused;
};

class ConfigFormRefusalTest : public ConfigFormTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ConfigFormRefusalTest, WordsTheRefusalInTheDialogsLanguage)
{
    const RefusalCase& c = GetParam();
    // The last language applied decides the wording, as FrenchAgainAfterEnglish shows after
    // English.
    for (const char* language : c.languages)
        applyDialogLanguage(form, QString::fromLatin1(language));
    if (!c.macKnown)
        printer.MACAddress.clear();
    QString refusal;
    EXPECT_EQ(run([&] {
                  edit(c.edited)->setText(QString::fromUtf8(c.typed));
                  QTimer::singleShot(0, [&] {
                      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                      ASSERT_NE(box, nullptr);
                      refusal = box->text();
                      box->accept();
                  });
                  clickOk();
                  EXPECT_EQ(form.focusWidget(), edit(c.focused));
                  // A refusal leaves the dialog open, so it is ended with reject and run must give
                  // mrCancel.
                  form.reject();
              }),
              mrCancel);
    EXPECT_EQ(refusal, QString::fromUtf8(c.shown));
}

// With the MAC unknown, the valid address typed in Edit9 is still refused, the box names the MAC
// field, and focus goes to Edit4, the MAC edit.
INSTANTIATE_TEST_SUITE_P(
    Languages, ConfigFormRefusalTest,
    ::testing::Values(
        RefusalCase{"FrenchAsItOpens", {}, true, 9, "192.168.1.300",
                    "« Adresse IP » n'est pas une adresse IPv4 lisible : quatre nombres séparés par des points, "
                    "par exemple 192.168.1.50",
                    9},
        RefusalCase{"English", {"EN"}, true, 10, "255.255.255.O",
                    "\"Subnet Mask\" is not a readable IPv4 address: four numbers separated by dots, "
                    "for example 192.168.1.50",
                    10},
        RefusalCase{"FrenchAgainAfterEnglish", {"EN", "FR"}, true, 11, "routeur",
                    "« Passerelle » n'est pas une adresse IPv4 lisible : quatre nombres séparés par des points, "
                    "par exemple 192.168.1.50",
                    11},
        RefusalCase{"FrenchUnknownMac", {}, false, 9, "192.168.1.60",
                    "« Adresse MAC » inconnue : sans les 12 chiffres hexadécimaux de l'adresse MAC de "
                    "l'imprimante, ses réglages TCP/IP ne peuvent pas lui être adressés",
                    4},
        RefusalCase{"EnglishUnknownMac", {"EN"}, false, 9, "192.168.1.60",
                    "\"MAC Address\" unknown: without the 12 hexadecimal digits of the printer's MAC address, "
                    "its TCP/IP settings cannot be addressed to it",
                    4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFormTest, CentredOnTheMainWindow)
{
    QWidget mainWindow;
    mainWindow.setGeometry(461, 234, 751, 390);
    mainWindow.show();
    // Built with the main window as parent, unlike the fixture's dialog, so its placement can be
    // compared with that window's.
    TConfigForm dialog([this]() -> TPrinterInfo& { return printer; }, &mainWindow);
    QPoint centre;
    QTimer::singleShot(0, &dialog, [&] {
        // Measured inside the modal loop, once the dialog is shown and placed.
        centre = dialog.frameGeometry().center();
        dialog.reject();
    });
    dialog.EditPrinter();
    // The two centres may differ by at most 2 pixels counted across both axes.
    EXPECT_LE((centre - mainWindow.frameGeometry().center()).manhattanLength(), 2);
}

} // namespace
