// SPDX-License-Identifier: Apache-2.0
#include "ui/job_in_flight_text.h"

#include "ui/language_switch.h"

namespace receiptnet::ui {

JobInFlightTexts jobInFlightTexts(const QString& language)
{
    // Only the exact code "EN" gives English; lower-case "en" or any other code, including the
    // "fr" the main window starts with, falls through to French.
    if (isEnglish(language))
        return {QStringLiteral("A print job is still being sent. Wait until it is sent to close the window, or abandon "
                               "the job? An abandoned job is cut short, and the printer is told so."),
                QStringLiteral("Wait"), QStringLiteral("Abandon")};
    // French is the fallback, matching the language the windows are laid out in.
    return {QStringLiteral("Un travail d'impression est encore en cours d'envoi. Attendre la fin de l'envoi pour fermer "
                           "la fenêtre, ou abandonner ce travail ? Un travail abandonné est coupé, et l'imprimante en "
                           "est avertie."),
            QStringLiteral("Attendre"), QStringLiteral("Abandonner")};
}

} // namespace receiptnet::ui
