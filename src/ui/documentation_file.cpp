#include "ui/documentation_file.h"

#include <QDir>
#include <QFileInfo>

// RECEIPTNET_DOC_FROM_BINDIR and RECEIPTNET_SOURCE_DIR come from the build.

namespace receiptnet::ui {

QString installedDocumentationFolder()
{
    return QStringLiteral(RECEIPTNET_DOC_FROM_BINDIR);
}

QString documentationFile(const QString& programFolder, const QString& name)
{
    const QString candidates[] = {
        QDir(programFolder).filePath(installedDocumentationFolder() + QLatin1Char('/') + name),
        QDir(QStringLiteral(RECEIPTNET_SOURCE_DIR)).filePath(name),
    };
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    return {};
}

} // namespace receiptnet::ui
