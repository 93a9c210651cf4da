// SPDX-License-Identifier: Apache-2.0
#include "program/runtime_folder.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

namespace receiptnet::program {

// Sets XDG_RUNTIME_DIR only when it is unset or empty, so an existing value is never replaced.
void useRuntimeFolderQuietly()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t user = geteuid();
    const passwd* entry = getpwuid(user);
    // Without a password entry the numeric user id names the folder, so uid 1000 gives
    // <temp>/runtime-1000.
    const QString userName = entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir::tempPath() + "/runtime-" + userName));
}

} // namespace receiptnet::program
