// receiptnet-cli preview: a job file drawn as the receipt a printer of this
// family would print, without a printer.

#include "cli_command.h"
#include "command_line.h"

#include "job_sources/job_file.h"
#include "render/receipt_png.h"

#include <QCommandLineParser>

#include <cstdio>
#include <stdexcept>

namespace receiptnet::cli {

int runPreview(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Draws a job file (the raw bytes sent to a printer) as an 80 mm printer would print it: a PNG of "
        "512 dots across at 180 dpi. Cuts show as dashed lines; what is not printed (a drawer pulse, a "
        "command that is not drawn) shows as notes in blue.");
    parser.addPositionalArgument("JOBFILE", "The job's bytes.");
    const QCommandLineOption outputOption({"o", "output"}, "The PNG to write (default: JOBFILE with .png).", "FILE");
    const QCommandLineOption notesOption("notes", "Also print the notes, one a line, with their offsets in the job.");
    parser.addOptions({outputOption, notesOption});
    if (const auto exitCode = parseArguments(parser, "preview", arguments, 1))
        return *exitCode;
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "receiptnet-cli preview: give one job file\n");
        return 2;
    }
    const QString jobPath = parser.positionalArguments().first();
    const QString pngPath = parser.isSet(outputOption) ? parser.value(outputOption) : render::pictureBeside(jobPath);
    try {
        const auto notes = render::writeJobPicture(job_sources::readJobFile(jobPath), pngPath);
        std::printf("%s\n", qPrintable(pngPath));
        if (parser.isSet(notesOption))
            for (const auto& note : notes)
                std::printf("offset %zu: %s\n", note.offset, note.text.c_str());
        return 0;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "receiptnet-cli preview: %s\n", error.what());
        return 1;
    }
}

} // namespace receiptnet::cli
