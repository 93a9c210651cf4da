// SPDX-License-Identifier: Apache-2.0
// Applying form text resources to a small window made for the purpose: which
// component each entry reaches, what each property sets, and every way a
// resource can fail, with the message the user would see.

#include "ui/form_texts.h"

#include "ui/form_text_bytes.h"
#include "ui/form_text_error.h"

#include "printing/print_jobs.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace receiptnet::ui {
namespace {

using namespace receiptnet::testing::form_text;

// MainForm: Label1, Edit1, Panel1 { Label5, Button2, Memo1, Box { Deep1 } },
// Picture1 (a label showing a picture).
class FormTextsTest : public ::testing::Test {
protected:
    // Applies hand-built form text resources to a small widget tree and checks both what each
    // entry changes and how failures are reported. The fixture builds a MainForm widget containing
    // labels, a line edit, a panel (holding a label, a button, a memo and a nested frame) and a
    // picture label. Each widget gets an object name and starting text, so values no entry touches
    // can be checked afterwards. apply passes raw bytes to applyFormTexts. failure turns a thrown
    // FormTextError into its message, or into an empty string on success. The parameterized
    // failure cases reuse this fixture and put a Label1 entry first.
    FormTextsTest()
    {
        form.setObjectName("MainForm");
        form.setWindowTitle("Window");
        label1->setObjectName("Label1");
        label1->setText("one");
        edit1->setObjectName("Edit1");
        edit1->setText("typed");
        panel1->setObjectName("Panel1");
        label5->setObjectName("Label5");
        label5->setText("five");
        button2->setObjectName("Button2");
        button2->setText("two");
        memo1->setObjectName("Memo1");
        memo1->setPlainText("typed\nlines");
        box->setObjectName("Box");
        deep1->setObjectName("Deep1");
        picture1->setObjectName("Picture1");
        // Picture1 shows a pixmap instead of text; the PictureCaption case expects a Caption entry
        // for it to be refused even though it is a QLabel.
        QPixmap flag(30, 19);
        flag.fill(Qt::blue);
        picture1->setPixmap(flag);
    }

    void apply(const ByteString& bytes)
    {
        applyFormTexts(form, asBytes(bytes));
    }

    // The message of the error applying bytes throws, or "" when none.
    std::string failure(const ByteString& bytes)
    {
        // Only FormTextError is caught; any other exception escapes and fails the test.
        try {
            apply(bytes);
        } catch (const FormTextError& e) {
            return e.what();
        }
        return "";
    }

    // Members are initialized in declaration order, so form and panel1 exist before the widgets
    // parented to them are created. Qt parenting then deletes every child along with form.
    QWidget form;
    QLabel* label1 = new QLabel(&form);
    QLineEdit* edit1 = new QLineEdit(&form);
    QFrame* panel1 = new QFrame(&form);
    QLabel* label5 = new QLabel(panel1);
    QPushButton* button2 = new QPushButton(panel1);
    QPlainTextEdit* memo1 = new QPlainTextEdit(panel1);
    // box nests inside panel1, so Deep1 sits three levels below the form.
    QFrame* box = new QFrame(panel1);
    QLabel* deep1 = new QLabel(box);
    QLabel* picture1 = new QLabel(&form);
};

TEST_F(FormTextsTest, SetsCaptionsAndMemoLinesOfNestedComponents)
{
    // Level-2 rows are children of Panel1 in the resource, matching the widget tree here.
    apply(resource({
        {0, "EN", "MainForm"},
        {1, "TLabel", "Label1", {caption(shortText("One"))}},
        {1, "TPanel", "Panel1"},
        {2, "TLabel", "Label5", {caption(utf8Text("Cinq é"))}},
        {2, "TButton", "Button2", {caption(shortText("Two"))}},
        {2, "TMemo", "Memo1", {property("Lines.Strings", textList({shortText("Print plain text"),
                                                                   utf8Text("on multiple lines")}))}},
    }));
    EXPECT_EQ(label1->text(), "One");
    EXPECT_EQ(label5->text(), "Cinq é");
    EXPECT_EQ(button2->text(), "Two");
    // Every line ends in a line break, so the print job ends its last line.
    EXPECT_EQ(memo1->toPlainText(), "Print plain text\non multiple lines\n");
    // plainTextJob turns each \n into \r\n, so the 35-character memo text becomes 37 bytes.
    EXPECT_EQ(printing::plainTextJob(memo1->toPlainText().toStdU16String()),
              "Print plain text\r\non multiple lines\r\n");
    // What no entry names stays as it was.
    EXPECT_EQ(edit1->text(), "typed");
    EXPECT_EQ(form.windowTitle(), "Window");
}

TEST_F(FormTextsTest, EntriesFindComponentsWhateverTheirNestingAndLetterCase)
{
    // Nesting in the resource need not follow nesting in the window.
    apply(resource({
        {0, "X", "MainForm", {caption(shortText("Title"))}},
        {1, "TLabel", "label1", {caption(shortText("lower"))}},
        {1, "TLabel", "DEEP1", {caption(shortText("deep"))}},
        {2, "TLabel", "label5", {caption(shortText("under deep"))}},
    }));
    // Names match without regard to case. The root row's Caption sets the window title.
    EXPECT_EQ(label1->text(), "lower");
    EXPECT_EQ(deep1->text(), "deep");
    // label5 sits under DEEP1 in the resource, yet it still reaches Label5 inside Panel1.
    EXPECT_EQ(label5->text(), "under deep");
    EXPECT_EQ(form.windowTitle(), "Title");
}

TEST_F(FormTextsTest, ControlsOfAnotherWindowAreNotTheWindowsOwn)
{
    // The dialog is a child of form, but the widgets inside it are not searched, so its Label9
    // cannot be named.
    QDialog dialog(&form);
    dialog.setObjectName("ConfigForm");
    auto* label9 = new QLabel("nine", &dialog);
    label9->setObjectName("Label9");
    EXPECT_EQ(failure(resource({{0, "X", "MainForm"}, {1, "TLabel", "Label9", {caption(shortText("x"))}}})),
              "Label9:TLabel not found");
    // A TForm entry naming the dialog itself is refused the same way.
    EXPECT_EQ(failure(resource({{0, "X", "MainForm"}, {1, "TForm", "ConfigForm"}})), "ConfigForm:TForm not found");
    EXPECT_EQ(label9->text(), "nine");
}

TEST_F(FormTextsTest, TextsArePlainAndShortTextsAreWindows1252)
{
    apply(resource({
        {0, "X", "MainForm"},
        {1, "TLabel", "Label1", {caption(shortText("<b>\x80 \xE9</b>"))}},
        {1, "TLabel", "Label5", {caption(utf8Text("\xff invalid"))}},
        {1, "TMemo", "Memo1", {property("lines.STRINGS", textList({}))}},
    }));
    // Short text bytes 0x80 and 0xE9 read as Windows-1252 become € and é. The tags stay literal
    // because the label is set to plain text.
    EXPECT_EQ(label1->text(), "<b>€ é</b>");
    EXPECT_EQ(label1->textFormat(), Qt::PlainText);
    // Invalid UTF-8 becomes U+FFFD rather than an error.
    EXPECT_EQ(label5->text(), QString::fromUtf8("\xEF\xBF\xBD invalid"));
    // An empty list empties the memo, and the path lines.STRINGS matches Lines.Strings without
    // regard to case.
    EXPECT_EQ(memo1->toPlainText(), "");
}

TEST_F(FormTextsTest, PrefixesAndTrailingBytesAreIgnored)
{
    // Each row's prefix is read and skipped before its class name. The prefixes here are 1, 3, 4
    // and 6 bytes long, and the reader must consume exactly those widths or the names after them
    // would be misread.
    ByteString bytes = resource({
        {0, "X", "MainForm", {}, "\xF0"},
        {1, "TLabel", "Label1", {caption(shortText("a"))}, ByteString("\xF2\x02\x80", 3)},
        {1, "TLabel", "Label5", {caption(shortText("b"))}, ByteString("\xFF\x03\x01\x00", 4)},
        {1, "TButton", "Button2", {caption(shortText("c"))}, ByteString("\xF6\x04\xFF\xFF\xFF\xFF", 6)},
    });
    // Bytes after the root entry's last end marker are not read.
    apply(bytes + "trailing");
    EXPECT_EQ(label1->text(), "a");
    EXPECT_EQ(label5->text(), "b");
    EXPECT_EQ(button2->text(), "c");
}

struct FailureCase {
    const char* name;
    ByteString bytes;
    std::string message;
};

// Inherits the fixture, so each case runs against a fresh widget tree.
class FormTextFailureTest : public FormTextsTest, public ::testing::WithParamInterface<FailureCase> {};

// Each case first sets Label1, so it also shows that what was applied before
// the failure stays applied.
TEST_P(FormTextFailureTest, FailsWithItsMessage)
{
    EXPECT_EQ(failure(GetParam().bytes), GetParam().message);
    // Label1 was set before the failing entry, and the change stays.
    EXPECT_EQ(label1->text(), "applied");
}

// Puts the MainForm root and a Label1 entry first, so the level-1 rows passed in become later
// children of that root.
std::vector<Row> afterLabel1(std::vector<Row> rows)
{
    rows.insert(rows.begin(), {{0, "FR", "MainForm"}, {1, "TLabel", "Label1", {caption(shortText("applied"))}}});
    return rows;
}

FailureCase failing(const char* name, std::vector<Row> rows, std::string message)
{
    return {name, resource(afterLabel1(std::move(rows))), std::move(message)};
}

// Message for a value whose type does not suit the property, such as a list for Caption or an
// unknown type byte.
const std::string kInvalidValue = "Valeur de propriété incorrecte";

// An unmatched component is reported with the name as the resource spells it. A found component is
// reported as the widget spells it: edit1 reads as Edit1. A child entry cannot name the root
// itself (mainform). A bad prefix integer gives the bare message with no component path.
INSTANTIATE_TEST_SUITE_P(
    Resources, FormTextFailureTest,
    ::testing::Values(
        failing("UnknownComponent", {{1, "TLabel", "Label99"}}, "Label99:TLabel not found"),
        failing("EmptyName", {{1, "TLabel", ""}}, ":TLabel not found"),
        failing("RootNameInOtherCase", {{1, "FR", "mainform"}}, "mainform:FR not found"),
        failing("UnknownProperty", {{1, "TLabel", "Label5", {property("Text", shortText("x"))}}},
                "Erreur lors de la lecture de Label5.Text: La propriété Text n'existe pas"),
        failing("SubObjectALabelLacks", {{1, "TLabel", "Label5", {property("Lines.Strings", textList({}))}}},
                "Erreur lors de la lecture de Label5.Lines.Strings: La propriété Lines n'existe pas"),
        failing("MemoCaption", {{1, "TMemo", "Memo1", {caption(shortText("x"))}}},
                "Erreur lors de la lecture de Memo1.Caption: La propriété Caption n'existe pas"),
        failing("MemoLinesOther", {{1, "TMemo", "Memo1", {property("Lines.Count", shortText("x"))}}},
                "Erreur lors de la lecture de Memo1.Lines.Count: La propriété Count n'existe pas"),
        failing("EditCaption", {{1, "TEdit", "edit1", {caption(shortText("x"))}}},
                "Erreur lors de la lecture de Edit1.Caption: La propriété Caption n'existe pas"),
        failing("PictureCaption", {{1, "TImage", "Picture1", {caption(shortText("x"))}}},
                "Erreur lors de la lecture de Picture1.Caption: La propriété Caption n'existe pas"),
        failing("PanelCaption", {{1, "TPanel", "Panel1", {caption(shortText("x"))}}},
                "Erreur lors de la lecture de Panel1.Caption: La propriété Caption n'existe pas"),
        failing("ListForCaption", {{1, "TLabel", "Label5", {caption(textList({}))}}},
                "Erreur lors de la lecture de Label5.Caption: " + kInvalidValue),
        failing("TextForLines", {{1, "TMemo", "Memo1", {property("Lines.Strings", shortText("x"))}}},
                "Erreur lors de la lecture de Memo1.Lines.Strings: " + kInvalidValue),
        failing("ListInList", {{1, "TMemo", "Memo1", {property("Lines.Strings", textList({textList({})}))}}},
                "Erreur lors de la lecture de Memo1.Lines.Strings: " + kInvalidValue),
        failing("UnknownValueType", {{1, "TLabel", "Label5", {caption("\x07")}}},
                "Erreur lors de la lecture de Label5.Caption: " + kInvalidValue),
        failing("PrefixIntegerOfUnknownType", {{1, "TLabel", "Label5", {}, "\xF2\x06"}}, kInvalidValue)),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTextsTest, BadSignatureChangesNothing)
{
    // Only the four signature bytes differ from a valid resource; the check comes before any
    // entry, so Label1 keeps its text.
    EXPECT_EQ(failure("TPF1" + resource({{0, "FR", "MainForm"}, {1, "TLabel", "Label1", {caption(shortText("x"))}}})
                                   .substr(4)),
              "Format de flux incorrect");
    EXPECT_EQ(label1->text(), "one");
}

TEST_F(FormTextsTest, EveryCutShortResourceIsAReadError)
{
    // Mixes a prefix, UTF-8 and short texts, a list and nesting, so the cuts land inside every
    // kind of value.
    const ByteString whole = resource({
        {0, "X", "MainForm", {}, ByteString("\xF2\x03\x01\x00", 4)},
        {1, "TLabel", "Label1", {caption(utf8Text("é"))}},
        {1, "TPanel", "Panel1"},
        {2, "TMemo", "Memo1", {property("Lines.Strings", textList({shortText("a"), utf8Text("b")}))}},
        {2, "TButton", "Button2", {caption(shortText("c"))}},
    });
    // Every proper prefix must give the read error, not a partial success. Lengths 0 to 3 cut the
    // signature itself, and they too give the read error rather than the bad-signature message.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(failure(whole.substr(0, length)), "Erreur de lecture du flux") << "cut at " << length;
    EXPECT_EQ(failure(whole), "");
}

TEST_F(FormTextsTest, AUtf8LengthPastTheEndIsAReadError)
{
    ByteString huge = utf8Text("x");
    // Sets the 4-byte length to its maximum, far past the bytes present.
    huge.replace(1, 4, "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(failure(resource({{0, "X", "MainForm"}, {1, "TLabel", "Label1", {caption(huge)}}})),
              "Erreur de lecture du flux");
}

TEST_F(FormTextsTest, NestingDeeperThanTheLimitIsAReadError)
{
    std::vector<Row> rows = {{0, "X", "MainForm"}};
    // Each row is one level deeper than the last, giving kMaxEntryLevel nested entries below the
    // root. All of them name Label1, which is found at any nesting. That depth is accepted; one
    // more level fails.
    for (int level = 1; level <= kMaxEntryLevel; ++level)
        rows.push_back({level, "TLabel", "Label1"});
    EXPECT_EQ(failure(resource(rows)), "");
    rows.push_back({kMaxEntryLevel + 1, "TLabel", "Label1"});
    EXPECT_EQ(failure(resource(rows)), "Erreur de lecture du flux");
}

TEST_F(FormTextsTest, BuiltInResourcesAreFoundByNameWithoutRegardToCase)
{
    QWidget dialog;
    dialog.setObjectName("ConfigForm");
    auto* label = new QLabel("ID imprimante", &dialog);
    label->setObjectName("Label5");
    try {
        // FR's root names MainForm, so applying it to a widget named ConfigForm fails at the root.
        LoadFormTexts(dialog, "FR");
        FAIL() << "FR applies to the main window only";
    } catch (const FormTextError& e) {
        EXPECT_STREQ(e.what(), "MainForm:FR not found");
    }
    // The failed root entry left Label5 untouched.
    EXPECT_EQ(label->text(), "ID imprimante");
    try {
        // Case is ignored but the name must still exist; the message keeps the name as it was
        // asked.
        LoadFormTexts(dialog, "Config_De");
        FAIL() << "there is no German resource";
    } catch (const FormTextError& e) {
        EXPECT_STREQ(e.what(), "Ressource Config_De non trouvée");
    }
    // The dialog's resource names fourteen controls; this one has only Label5
    // and gets as far as Label1.
    try {
        LoadFormTexts(dialog, "Config_fr");
        FAIL() << "Label1 is missing";
    } catch (const FormTextError& e) {
        EXPECT_STREQ(e.what(), "Label1:TLabel not found");
    }
}

} // namespace
} // namespace receiptnet::ui
