// SPDX-License-Identifier: Apache-2.0
// The windows on a desktop unlike the one they were laid out for: a
// 1024 x 768 screen, and no Liberation fonts, so that Arial falls back to
// another font (DejaVu Sans, which draws wider, where there is one). CTest runs this program with such a screen
// and font configuration.

#include "ui/config_form.h"
#include "ui/language_switch.h"
#include "ui/main_form.h"
#include "ui/text_fitting.h"

#include "support/discovered_printer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

namespace receiptnet::ui {
namespace {

using receiptnet::testing::discoveredPrinter;

class SmallDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
        // Whichever font stands in (DejaVu Sans where the font configuration
        // finds it), it is not the one the windows were measured in.
        const QString arial = QFontInfo(QFont(QStringLiteral("Arial"))).family();
        ASSERT_FALSE(arial.startsWith(QLatin1String("Liberation"))) << arial.toStdString();
    }

    TPrinterInfo printer = discoveredPrinter();
    TMainForm form;
    TConfigForm dialog{[this]() -> TPrinterInfo& { return printer; }, &form};
};

// Every one-line text of a window: drawn no smaller than the smallest size,
// whole within its control unless its control says it in a tooltip, and no
// label over a control beside it.
void expectTextsFit(const QWidget& window)
{
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(control);
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.isEmpty() || (label && label->wordWrap()) || !control->isVisibleTo(&window))
            continue;
        SCOPED_TRACE(control->objectName().toStdString() + ": " + text.toStdString());
        EXPECT_GE(QFontInfo(control->font()).pixelSize(), TextFitting::kSmallestPixelSize);
        if (control->sizeHint().width() > control->width()) {
            EXPECT_EQ(control->toolTip(), text) << "cut with no tooltip";
        }
        if (!label)
            continue;
        for (const QObject* object : control->parentWidget()->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(object);
            if (sibling && sibling != control && !sibling->isWindow() && sibling->isVisibleTo(&window)) {
                EXPECT_FALSE(control->geometry().intersects(sibling->geometry())) << sibling->objectName().toStdString();
            }
        }
    }
}

TEST_F(SmallDesktopTest, TheWindowMovesJustEnoughToFitTheScreen)
{
    form.show();
    const QRect frame = form.frameGeometry();
    EXPECT_EQ(frame.right(), QGuiApplication::primaryScreen()->availableGeometry().right());
    EXPECT_EQ(form.geometry().y(), 234) << "it fits in height where designed";
}

TEST_F(SmallDesktopTest, TextsFitTheWiderFontInBothLanguages)
{
    form.show();
    dialog.show();
    for (const char* language : {"FR", "EN"}) {
        SCOPED_TRACE(language);
        applyLanguage(form, &dialog, QString::fromLatin1(language));
        QApplication::processEvents();
        expectTextsFit(form);
        expectTextsFit(dialog);
    }
}

} // namespace
} // namespace receiptnet::ui
