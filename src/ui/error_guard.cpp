// SPDX-License-Identifier: Apache-2.0
#include "ui/error_guard.h"

#include "ui/message_boxes.h"

#include <QString>

#include <exception>

namespace receiptnet::ui {

void runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        // Our errors carry UTF-8 (the network layer's messages are French).
        showApplicationError(QString::fromUtf8(error.what()));
    }
}

} // namespace receiptnet::ui
