// SPDX-License-Identifier: Apache-2.0
#include "ui/form_text_resources.h"

#include <QDirIterator>
#include <QFile>

namespace receiptnet::ui {

namespace {

// Where the build puts the resources in the program's Qt resource tree,
// each under its bare name.
constexpr auto kResourceDir = ":/form_texts";

} // namespace

std::optional<QByteArray> findFormTextResource(const QString& name)
{
    for (QDirIterator it(QString::fromLatin1(kResourceDir), QDir::Files); it.hasNext();) {
        it.next();
        if (it.fileName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QFile file(it.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    return std::nullopt;
}

} // namespace receiptnet::ui
