// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QApplication>

#include <memory>

namespace receiptnet::app {

/// The application object of the window. When Qt finds no display to open
/// windows on, it says so in one line on standard error and ends the
/// process with exit code 1, where Qt itself would abort with a page of
/// advice about reinstalling.
std::unique_ptr<QApplication> openWindowSystem(int& argc, char** argv);

} // namespace receiptnet::app
