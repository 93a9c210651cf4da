// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QFont>
#include <QString>

#include <initializer_list>
#include <vector>

class QWidget;

namespace receiptnet::ui {

/// Texts of a fixed layout fitted to whatever font the desktop draws them
/// with. The layouts were made for Arial's metrics; a desktop without it (or
/// its metric twin) draws a wider sans, and a language switch brings longer
/// words. A text never runs under the control beside it nor past its own
/// control's edge: it is drawn smaller when it must, down to
/// kSmallestPixelSize, and what still does not fit is cut at the edge with
/// the whole text as the control's tooltip.
class TextFitting {
public:
    /// The smallest size a text is drawn at, in pixels: still easily read.
    static constexpr int kSmallestPixelSize = 11;

    /// Fits every control's text. `growing` are one-line labels that take
    /// the width their text needs, never narrower than designed, up to the
    /// next control on their row (or their parent's edge); `fixed` keep
    /// their size (buttons, fixed labels). The first call, made with the
    /// layout as designed, remembers designed widths and fonts; later calls
    /// pass the same controls.
    void fit(std::initializer_list<QWidget*> growing, std::initializer_list<QWidget*> fixed = {});

private:
    struct Designed {
        QWidget* control;
        bool grows;
        int width;
        QFont font;
        bool tooltipIsOurs = false;
    };

    void fitOne(Designed& designed);

    std::vector<Designed> designed_;
};

} // namespace receiptnet::ui
