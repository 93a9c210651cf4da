// Any bytes as a print job: the renderer must end, within its bounds, on
// whatever a network client sends a printer.

#include "render/paper.h"
#include "render/receipt_renderer.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace receiptnet::render;

// Fontconfig keeps its caches for the life of the process and never frees
// them; that is not ours to find.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Glyphs come through Qt's platform layer; one application for the run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const auto app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto receipt = renderReceipt(std::string_view(reinterpret_cast<const char*>(data), size));
    if (receipt.picture.width() != Paper::kWidth || receipt.picture.height() > Paper::kMaxLength ||
        receipt.notes.size() > 101)
        std::abort();
    for (const auto& note : receipt.notes)
        if (note.offset > size)
            std::abort();
    return 0;
}
