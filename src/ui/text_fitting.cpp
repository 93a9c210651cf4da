// SPDX-License-Identifier: Apache-2.0
#include "ui/text_fitting.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace receiptnet::ui {
namespace {

QString textOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return {};
}

// The right edge a growing label may reach: the nearest control that starts
// to its right and shares part of its row, else its parent's edge.
int rightLimit(const QWidget* label)
{
    const QWidget* parent = label->parentWidget();
    int limit = parent->width();
    const QRect own = label->geometry();
    for (const QObject* object : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(object);
        if (!sibling || sibling == label || !sibling->isVisibleTo(parent) || sibling->isWindow())
            continue;
        const QRect other = sibling->geometry();
        if (other.left() > own.left() && other.top() <= own.bottom() && other.bottom() >= own.top())
            limit = std::min(limit, other.left());
    }
    return limit;
}

// Measured the way labels and buttons measure their own text, so that the
// sizes worked out here are the sizes they ask for.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    return metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, text).width();
}

int pixelSizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

} // namespace

void TextFitting::fit(std::initializer_list<QWidget*> growing, std::initializer_list<QWidget*> fixed)
{
    if (designed_.empty()) {
        for (QWidget* control : growing)
            designed_.push_back({control, true, control->width(), control->font()});
        for (QWidget* control : fixed)
            designed_.push_back({control, false, control->width(), control->font()});
    }
    for (Designed& designed : designed_)
        fitOne(designed);
}

void TextFitting::fitOne(Designed& designed)
{
    QWidget* control = designed.control;
    const QString text = textOf(control);
    // Margins, indent, a button's bevel: what the control adds around its
    // text, which hardly changes with the text's size.
    const int around = std::max(0, control->sizeHint().width() - textWidth(control->fontMetrics(), text));
    const int room = designed.grows ? std::max(designed.width, rightLimit(control) - control->x()) : designed.width;

    const int designedSize = pixelSizeOf(designed.font);
    int size = designedSize;
    int needed = 0;
    for (;; --size) {
        QFont candidate = designed.font;
        candidate.setPixelSize(size);
        needed = textWidth(QFontMetrics(candidate), text) + around;
        if (needed <= room || size <= kSmallestPixelSize)
            break;
    }
    QFont font = designed.font;
    if (size != designedSize)
        font.setPixelSize(size);
    // An unchanged font is not set again: every change asks for a new
    // layout, which fits again.
    if (control->font() != font)
        control->setFont(font);
    if (designed.grows)
        control->resize(std::clamp(needed, designed.width, room), control->height());

    const bool cut = needed > room;
    if (cut) {
        control->setToolTip(text);
        designed.tooltipIsOurs = true;
    } else if (designed.tooltipIsOurs) {
        control->setToolTip({});
        designed.tooltipIsOurs = false;
    }
}

} // namespace receiptnet::ui
