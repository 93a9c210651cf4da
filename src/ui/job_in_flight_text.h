// SPDX-License-Identifier: Apache-2.0
#pragma once

// The words of the question asked on closing the window with a print job in
// flight.

#include "ui/job_in_flight_prompt.h"

#include <QString>

namespace receiptnet::ui {

/// The question and its two buttons in the window's language ("EN" for
/// English, French for any other code).
JobInFlightTexts jobInFlightTexts(const QString& language);

} // namespace receiptnet::ui
