// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

namespace receiptnet::ui {

/// Where an installation puts the program's documentation, relative to the
/// folder of the installed program.
QString installedDocumentationFolder();

/// The documentation file `name` of a program run from programFolder, where
/// an installation puts it (the build tree lays it out the same way). Empty
/// when there is none.
QString documentationFile(const QString& programFolder, const QString& name);

} // namespace receiptnet::ui
