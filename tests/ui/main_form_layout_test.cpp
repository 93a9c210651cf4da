// SPDX-License-Identifier: Apache-2.0
// The main window's layout as designed: one row per control, checked against
// the window built from its .ui file. The language resources find controls
// by these names, so a renamed or misplaced control is a fault here.

#include "ui/main_form.h"
#include "ui/maker_links.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace receiptnet::ui {
namespace {

// One row of the designed table: the object name, the class name as the meta-object reports it
// (namespaced for ClickLabel), the parent's object name, the geometry in parent coordinates, and
// the value of the "tag" property.
struct ControlRow {
    const char* name;
    const char* kind;
    const char* parent;
    QRect geometry;
    QString text; // null: the control shows no text of its own
    int tag;
    bool autoSize = false; // grows wider when its text needs it
    int itemHeight = 0;    // of the rows of its list or drop-down; 0: it has none
};

// A null string, unlike an empty one, makes the test skip the text check, so an empty text can
// still be required.
const QString kNoText;

std::vector<ControlRow> designedControls()
{
    // The two literals join at compile time into one caption, which Label1 must show whole.
    const QString wrapped = QStringLiteral("Cet exemple montre comment détecter les imprimantes EPSON TICKET en "
                                           "réseau et lancer une impression SANS driver imprimante !");
    // Twenty-two rows; the flags carry tags 1 and 2, and Button2 to Button6 carry tags 1 to 5,
    // while every other control has tag 0.
    return {
        {"Label1", "QLabel", "MainForm", {24, 24, 665, 36}, wrapped, 0},
        {"Label2", "QLabel", "MainForm", {24, 88, 105, 17}, QStringLiteral("Interface réseau"), 0, true},
        {"Label3", "receiptnet::ui::ClickLabel", "MainForm", {592, 352, 140, 17}, QString::fromUtf8(kWebCaption), 0, true},
        {"Label4", "QLabel", "MainForm", {24, 352, 149, 17}, QString::fromUtf8(kNoticeText), 0, true},
        {"Label6", "receiptnet::ui::ClickLabel", "MainForm", {288, 352, 131, 17}, QString::fromUtf8(kMailCaption), 0, true},
        {"Image2", "receiptnet::ui::ClickLabel", "MainForm", {696, 24, 30, 19}, kNoText, 1},
        {"Image3", "receiptnet::ui::ClickLabel", "MainForm", {696, 48, 30, 19}, kNoText, 2},
        {"Label7", "QLabel", "MainForm", {384, 64, 237, 17}, QStringLiteral("Veuillez sélectionner une imprimante"), 0, true},
        {"Button1", "QPushButton", "MainForm", {24, 144, 257, 33}, QStringLiteral("Rechercher les imprimants"), 0},
        {"ListBox1", "QListView", "MainForm", {24, 192, 257, 105}, kNoText, 0, false, 17},
        {"ComboBox1", "QComboBox", "MainForm", {24, 112, 257, 25}, kNoText, 0, false, 17},
        {"Panel1", "QFrame", "MainForm", {296, 88, 433, 249}, kNoText, 0},
        {"Image1", "QLabel", "Panel1", {232, 48, 180, 38}, kNoText, 0},
        {"Label5", "QLabel", "Panel1", {22, 8, 403, 18}, QStringLiteral("Testé sur une imprimante EPSON TM T88V"), 0},
        {"Button2", "QPushButton", "Panel1", {16, 104, 193, 33}, QStringLiteral("Imprimer un text brut"), 1},
        {"Memo1", "QPlainTextEdit", "Panel1", {16, 40, 193, 57},
         QStringLiteral("Impression de texte simple\nSur plusieurs lignes\n"), 0},
        {"Button3", "QPushButton", "Panel1", {224, 104, 193, 33}, QStringLiteral("Imprimer un bitmap"), 2},
        {"Button4", "QPushButton", "Panel1", {16, 152, 193, 33}, QStringLiteral("Couper le papier"), 3},
        {"Button5", "QPushButton", "Panel1", {224, 152, 193, 33}, QStringLiteral("Ouvrir le tiroir caisse"), 4},
        {"Edit1", "QLineEdit", "Panel1", {16, 204, 193, 25}, QStringLiteral("CODE39"), 0},
        {"Button6", "QPushButton", "Panel1", {224, 200, 193, 33}, QStringLiteral("Impression code à barres"), 5},
        {"Button7", "QPushButton", "MainForm", {24, 304, 257, 33}, QStringLiteral("Configurer l'imprimante"), 0},
    };
}

QString shownText(const QWidget* control)
{
    // "plainText" is tried first so the memo's content is read, and "text" covers labels, buttons
    // and line edits; property() gives an invalid value for a widget without the property, so a
    // list or drop-down yields a null string.
    for (const char* property : {"plainText", "text"})
        if (const QVariant text = control->property(property); text.isValid())
            return text.toString();
    return {};
}

// Each test gets a fresh main window, which is not shown unless the test shows it.
class MainFormLayoutTest : public ::testing::Test {
protected:
    template <typename Widget = QWidget>
    Widget* control(const char* name)
    {
        auto* found = form.findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    TMainForm form;
};

TEST_F(MainFormLayoutTest, EveryControlHasItsNameKindParentPlaceTextAndTag)
{
    const auto rows = designedControls();
    for (const ControlRow& row : rows) {
        // Every failure inside the loop is labelled with the row's control name.
        SCOPED_TRACE(row.name);
        QWidget* widget = control(row.name);
        ASSERT_NE(widget, nullptr);
        // The class name must match exactly, so a subclass in place of the designed class fails.
        EXPECT_STREQ(widget->metaObject()->className(), row.kind);
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(row.parent));
        // A self-sizing label keeps its designed position and height; its width may only grow. For
        // example, Label2 is at least 105 pixels wide, and wider if its text needs more.
        if (row.autoSize) {
            EXPECT_EQ(widget->pos(), row.geometry.topLeft());
            EXPECT_EQ(widget->height(), row.geometry.height());
            EXPECT_GE(widget->width(), row.geometry.width());
            EXPECT_GE(widget->width(), widget->sizeHint().width());
        } else {
            EXPECT_EQ(widget->geometry(), row.geometry);
        }
        if (!row.text.isNull()) {
            EXPECT_EQ(shownText(widget), row.text);
        }
        // A widget without a "tag" property gives an invalid value whose toInt() is 0, so rows
        // with tag 0 pass whether or not the property is set.
        EXPECT_EQ(widget->property("tag").toInt(), row.tag);
        if (row.itemHeight != 0) {
            // For the drop-down, the row height is measured on its popup view; for the list, on
            // the list itself.
            auto* combo = qobject_cast<QComboBox*>(widget);
            const QAbstractItemView* view = combo ? combo->view() : qobject_cast<QAbstractItemView*>(widget);
            ASSERT_NE(view, nullptr);
            const QModelIndex first = view->model()->index(0, 0);
            // The height comes from the view's delegate for the first index, using a default style
            // option.
            EXPECT_EQ(view->itemDelegate()->sizeHint(QStyleOptionViewItem(), first).height(), row.itemHeight);
        }
    }
    // Nothing beyond the table: a stray control would take a name the
    // resources may address.
    int named = 0;
    // findChildren searches recursively, so Panel1's children are counted too; the total must be
    // the 22 rows of the table.
    for (const QWidget* child : form.findChildren<QWidget*>())
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            ++named;
    EXPECT_EQ(named, int(rows.size()));
}

TEST_F(MainFormLayoutTest, WindowIsAFixedDialogAtItsDesignedPlace)
{
    EXPECT_EQ(form.objectName(), QLatin1String("MainForm"));
    EXPECT_EQ(form.windowTitle(), QLatin1String("EPSON Network Printer"));
    EXPECT_EQ(form.size(), QSize(751, 390));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.pos(), QPoint(461, 234));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(MainFormLayoutTest, TabOrderStartsAtSearchAndSkipsLabelsAndPictures)
{
    const QStringList designed{"Button1", "ListBox1", "ComboBox1", "Button2", "Memo1", "Button3",
                               "Button4", "Button5",  "Edit1",     "Button6", "Button7"};
    QStringList chain;
    QWidget* widget = control("Button1");
    // The focus chain is walked once around, from Button1 back to Button1, keeping only designed
    // names that accept Tab; internal widgets in between are ignored, so only the relative order
    // is checked.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && designed.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != control("Button1"));
    EXPECT_EQ(chain, designed);
    // Button1 must be the focus widget even before the window is shown.
    EXPECT_EQ(form.focusWidget(), control("Button1"));
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Image1", "Image2", "Image3"})
        EXPECT_EQ(control(name)->focusPolicy(), Qt::NoFocus) << name;
}

TEST_F(MainFormLayoutTest, FontsAreArialFifteenPixelsAndTheMemoCourierNewEleven)
{
    struct FontRow {
        const char* name;
        const char* family;
        int pixelSize;
        bool bold;
        // The family names acceptable for the font actually resolved on this system.
        QStringList installedAs;
    };
    const QStringList sans{"Arial", "Liberation Sans"};
    const QStringList mono{"Courier New", "Liberation Mono"};
    const FontRow rows[] = {
        {"Label1", "Arial", 15, true, sans},        {"Label2", "Arial", 15, false, sans},
        {"Label3", "Arial", 15, false, sans},       {"Label5", "Arial", 15, true, sans},
        {"Button1", "Arial", 15, false, sans},      {"ListBox1", "Arial", 15, false, sans},
        {"Memo1", "Courier New", 11, false, mono},  {"Edit1", "Arial", 15, false, sans},
    };
    for (const FontRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QFont font = control(row.name)->font();
        EXPECT_EQ(font.family(), QLatin1String(row.family));
        // pixelSize() returns -1 for a font whose size was given in points, so these fonts must be
        // sized in pixels.
        EXPECT_EQ(font.pixelSize(), row.pixelSize);
        EXPECT_EQ(font.bold(), row.bold);
        // What the system really draws with: the font or its metric twin.
        EXPECT_TRUE(row.installedAs.contains(QFontInfo(font).family())) << QFontInfo(font).family().toStdString();
    }
}

TEST_F(MainFormLayoutTest, HiddenPromptTooltipsCursorsAndPictures)
{
    // The prompt label starts hidden.
    EXPECT_TRUE(control("Label7")->isHidden());
    EXPECT_EQ(control("Image2")->toolTip(), QStringLiteral("Français"));
    EXPECT_EQ(control("Image3")->toolTip(), QStringLiteral("English"));
    for (const char* link : {"Label3", "Label6"}) {
        EXPECT_EQ(control(link)->cursor().shape(), Qt::PointingHandCursor) << link;
        EXPECT_EQ(control(link)->palette().color(QPalette::WindowText), QColor(Qt::blue)) << link;
    }
    EXPECT_EQ(control<QLabel>("Image1")->pixmap().size(), QSize(180, 38));
    EXPECT_EQ(control<QLabel>("Image2")->pixmap().size(), QSize(30, 19));
    EXPECT_EQ(control<QLabel>("Image3")->pixmap().size(), QSize(30, 19));
    // Printer-derived or not, no label ever interprets markup.
    for (QLabel* label : form.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    // The interface can only be picked from the list, not typed.
    EXPECT_FALSE(control<QComboBox>("ComboBox1")->isEditable());
}

TEST_F(MainFormLayoutTest, LabelsSizedByTheirTextGrowWhenItChanges)
{
    // The window is shown and events are processed so that resizing after a text change takes
    // effect before the width is read.
    form.show();
    auto* heading = control<QLabel>("Label2");
    heading->setText(QStringLiteral("Une interface réseau au nom bien plus long"));
    QApplication::processEvents();
    EXPECT_GE(heading->width(), heading->sizeHint().width());
    EXPECT_EQ(heading->pos(), QPoint(24, 88));
    // Back to a short text, back to the designed width.
    heading->setText(QStringLiteral("Réseau"));
    QApplication::processEvents();
    // Once the text is short again, the label returns to its designed 105 pixels rather than
    // shrinking to fit "Réseau".
    EXPECT_EQ(heading->width(), 105);
}

} // namespace
} // namespace receiptnet::ui
