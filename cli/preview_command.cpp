// SPDX-License-Identifier: Apache-2.0
// receiptnet-cli preview: a job file drawn as the receipt a printer of this
// family would print, without a printer.

#include "cli_command.h"
#include "command_line.h"
#include "note_listing.h"

#include "job_sources/job_file.h"
#include "render/printer_models.h"
#include "render/receipt_png.h"

#include <QCommandLineParser>

#include <cstdio>
#include <stdexcept>

namespace receiptnet::cli {
namespace {

// Builds one indented help line per model. The name is padded on the right to ten characters by
// the -10 field width, and the summary follows it. The name is converted with its explicit size.
QString modelList()
{
    QString list;
    for (const render::PrinterModel& model : render::printerModels())
        list += QString("\n  %1  %2").arg(QString::fromUtf8(model.name.data(), qsizetype(model.name.size())), -10)
                    .arg(QString::fromStdString(render::modelSummary(model)));
    return list;
}

} // namespace

// Usage errors exit with 2. A std::runtime_error from reading the job or writing the picture exits
// with 1. Success prints the PNG path and exits with 0.
int runPreview(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Draws a job file (the raw bytes sent to a printer) as a printer of the model given would print it: "
        "a PNG one pixel a dot, as wide as the print width. Cuts show as dashed lines; what is not printed "
        "(a drawer pulse, a command that is not drawn) shows as notes in blue.\n\nModels (--model):" +
        modelList());
    parser.addPositionalArgument("JOBFILE", "The job's bytes.");
    const QCommandLineOption outputOption({"o", "output"}, "The PNG to write (default: JOBFILE with .png).", "FILE");
    const QCommandLineOption notesOption("notes", "Also print the notes, one a line, with their offsets in the job.");
    const QCommandLineOption modelOption(
        "model", QString("The printer to draw as (default %1).").arg(render::defaultPrinterModel().name.data()),
        "NAME");
    parser.addOptions({outputOption, notesOption, modelOption});
    // If parseArguments gives an exit code, the command ends with that code before anything is
    // read.
    if (const auto exitCode = parseArguments(parser, "preview", arguments, 1))
        return *exitCode;
    // Exactly one JOBFILE is needed. None, or more than one, is a usage error.
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "receiptnet-cli preview: give one job file\n");
        return 2;
    }
    // The default model is used unless --model is set. If findPrinterModel returns null, the name
    // is refused and the known names are listed.
    const render::PrinterModel* model = &render::defaultPrinterModel();
    if (parser.isSet(modelOption)) {
        model = render::findPrinterModel(parser.value(modelOption).toStdString());
        if (!model) {
            std::fprintf(stderr, "receiptnet-cli preview: unknown model %s; the models are %s\n",
                         qPrintable(parser.value(modelOption)), render::modelNames().c_str());
            return 2;
        }
    }
    const QString jobPath = parser.positionalArguments().first();
    // Without -o, the path comes from pictureBeside applied to the job path.
    const QString pngPath = parser.isSet(outputOption) ? parser.value(outputOption) : render::pictureBeside(jobPath);
    try {
        // The path is printed only after writeJobPicture returns, so a failure writes nothing to
        // standard output. The notes follow the path only with --notes.
        const auto notes = render::writeJobPicture(job_sources::readJobFile(jobPath), pngPath, *model);
        std::printf("%s\n", qPrintable(pngPath));
        if (parser.isSet(notesOption))
            listNotes(notes);
        return 0;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "receiptnet-cli preview: %s\n", error.what());
        return 1;
    }
}

} // namespace receiptnet::cli
