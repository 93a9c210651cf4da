// SPDX-License-Identifier: Apache-2.0
#include "ui/documentation_file.h"

#include <QDir>
#include <QFileInfo>

// RECEIPTNET_DOC_FROM_BINDIR comes from the build.

namespace receiptnet::ui {

QString installedDocumentationFolder()
{
    return QStringLiteral(RECEIPTNET_DOC_FROM_BINDIR);
}

QString documentationFile(const QString& programFolder, const QString& name)
{
    // The build's folder is taken relative to programFolder, and name is joined to it with '/'.
    const QString path = QDir(programFolder).filePath(installedDocumentationFolder() + QLatin1Char('/') + name);
    // Only an existing regular file counts; cleanPath folds any ".." parts.
    return QFileInfo(path).isFile() ? QDir::cleanPath(path) : QString();
}

} // namespace receiptnet::ui
