// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "net/printer_configuration.h"

#include <QString>

namespace receiptnet::ui {

/// What the window tells when a configuration ended: nothing (an empty text)
/// when the printer took the changes, since its row shows them; otherwise
/// which printer and what did not happen, in the language last applied
/// ("EN" English, anything else French). printerName is the printer's row.
QString configurationOutcomeText(const net::PrinterConfiguration& configuration, const QString& printerName,
                                 const net::ConfigurationTiming& timing, const QString& language);

/// Why a second OK for a printer whose configuration still runs is refused.
QString configurationBusyText(const QString& printerName, const QString& language);

} // namespace receiptnet::ui
