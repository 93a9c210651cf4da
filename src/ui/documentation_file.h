#pragma once

#include <QString>

namespace receiptnet::ui {

/// Where an installation puts the program's documentation, relative to the
/// folder of the installed program.
QString installedDocumentationFolder();

/// The documentation file `name` of a program run from programFolder: the
/// installed one when there is one beside the program, else the one in the
/// sources the program was built from (a program run from its build tree).
/// Empty when neither exists.
QString documentationFile(const QString& programFolder, const QString& name);

} // namespace receiptnet::ui
