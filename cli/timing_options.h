// SPDX-License-Identifier: Apache-2.0
#pragma once

// The waits of the configuration exchange as options, for configure and for
// configure --plan alike.

#include "net/printer_configuration.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace receiptnet::cli {

class TimingOptions {
public:
    TimingOptions();

    void addTo(QCommandLineParser& parser) const;

    /// The timing asked for; throws std::invalid_argument with a message for
    /// the user when a value is refused.
    net::ConfigurationTiming timing(const QCommandLineParser& parser) const;

private:
    QCommandLineOption timeout_;
    QCommandLineOption moveWait_;
};

} // namespace receiptnet::cli
