// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

class QWidget;

namespace receiptnet::net {
class PrintJobSender;
}

namespace receiptnet::ui {

/// What the person closing the window chose for the job still being sent.
enum class JobInFlightChoice { Wait, Abandon };

/// The words of the question, in the window's current language.
struct JobInFlightTexts {
    QString question;
    QString wait;
    QString abandon;
};

/// Asks, in a modal box with the program's title, whether to wait for the
/// sender's jobs or abandon them. Waiting is the default and what Escape
/// gives, since it cuts nothing; the box goes away by itself, as Wait, once
/// the sender has nothing left to send.
JobInFlightChoice askAboutJobInFlight(QWidget* parent, const JobInFlightTexts& texts, net::PrintJobSender& sender);

} // namespace receiptnet::ui
