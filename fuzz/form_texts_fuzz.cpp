// SPDX-License-Identifier: Apache-2.0
// Any bytes as a form text resource, applied over a window with the controls
// the built-in resources name: the reader must fail cleanly or apply, never
// crash, hang or read past the bytes.

#include "ui/form_text_error.h"
#include "ui/form_texts.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdint>
#include <span>

namespace {

// MainForm: Label1, Panel1 { Label5, Button2, Memo1 }.
struct Window {
    Window()
    {
        form.setObjectName("MainForm");
        const auto name = [](QWidget* w, const char* n) { w->setObjectName(n); };
        name(new QLabel(&form), "Label1");
        auto* panel = new QFrame(&form);
        name(panel, "Panel1");
        name(new QLabel(panel), "Label5");
        name(new QPushButton(panel), "Button2");
        name(new QPlainTextEdit(panel), "Memo1");
    }
    QWidget form;
};

} // namespace

// Fontconfig keeps its font cache for the life of the process; that is not
// the reader's memory.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "form_texts_fuzz";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static Window window;
    (void)offscreen;
    try {
        receiptnet::ui::applyFormTexts(window.form, std::span(data, size));
    } catch (const receiptnet::ui::FormTextError&) {
    }
    return 0;
}
