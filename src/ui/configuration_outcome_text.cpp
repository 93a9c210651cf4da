// SPDX-License-Identifier: Apache-2.0
#include "ui/configuration_outcome_text.h"

#include "ui/language_switch.h"

#include <chrono>

namespace receiptnet::ui {
namespace {

using protocol::Awaited;
using Outcome = net::PrinterConfiguration::Outcome;

// Any change that is neither Location nor Administrator, an empty optional included, is named as
// the TCP/IP settings. The French forms carry their own "de l'" or "des", so they follow "accusé
// de réception" directly.
QString changeName(const std::optional<SettingGroup>& change, bool en)
{
    // Comparing an empty optional with a value is false, so no has_value check is needed before
    // these tests.
    if (change == SettingGroup::Location)
        return en ? QStringLiteral("the location") : QStringLiteral("de l'emplacement");
    if (change == SettingGroup::Administrator)
        return en ? QStringLiteral("the administrator") : QStringLiteral("de l'administrateur");
    return en ? QStringLiteral("the TCP/IP settings") : QStringLiteral("des réglages TCP/IP");
}

// The step given up, as the sentence names it.
QString stepWords(const protocol::ConfigurationProgress& progress, bool en)
{
    switch (progress.awaited) {
    case Awaited::ModeDatagram:
        return en ? QStringLiteral("its reply to the configuration mode query")
                  : QStringLiteral("sa réponse à la demande de mode configuration");
    // The three mode set replies share one wording: the sentence does not say which of the three
    // was missing.
    case Awaited::FirstModeSetReply:
    case Awaited::SecondModeSetReply:
    case Awaited::ThirdModeSetReply:
        return en ? QStringLiteral("its acknowledgement of the configuration mode")
                  : QStringLiteral("son accusé de réception du mode configuration");
    case Awaited::ChangeReply:
        // The English text puts the change after "of"; the French one puts changeName's whole
        // phrase after "réception".
        return en ? QStringLiteral("its acknowledgement of %1").arg(changeName(progress.change, en))
                  : QStringLiteral("son accusé de réception %1").arg(changeName(progress.change, en));
    // These two fall through to the end-of-configuration wording below, as does any value the
    // switch does not list.
    case Awaited::ClosingModeSetReply:
    case Awaited::Nothing:
        break;
    }
    return en ? QStringLiteral("its acknowledgement of the end of the configuration")
              : QStringLiteral("son accusé de réception de la fin de la configuration");
}

QString seconds(std::chrono::milliseconds duration)
{
    // The duration is turned into seconds and printed with at most three significant digits: 2500
    // ms gives "2.5", 1234 ms gives "1.23", 10000 ms gives "10".
    return QString::number(std::chrono::duration<double>(duration).count(), 'g', 3);
}

} // namespace

QString configurationOutcomeText(const net::PrinterConfiguration& configuration, const QString& printerName,
                                 const net::ConfigurationTiming& timing, const QString& language)
{
    const bool en = isEnglish(language);
    // The step is worked out whatever the outcome; only the given-up and silent texts use it.
    const QString step = stepWords(configuration.lastProgress(), en);
    switch (configuration.outcome()) {
    case Outcome::Running:
    case Outcome::Configured:
    case Outcome::AnsweredThere:
        // An empty text tells the caller there is nothing to show.
        return {};
    // The text names the missing step, how often it was asked (sendsPerStep) and the step's whole
    // time bound. A multi-argument arg fills %1 to %4 in one pass, so a printer name holding "%2"
    // is not filled again.
    case Outcome::StepGivenUp:
        return en ? QStringLiteral("The printer %1 did not send %2 (asked %3 times in %4 s). Its settings may be "
                                   "partly changed: configure it again.")
                        .arg(printerName, step, QString::number(timing.sendsPerStep), seconds(timing.stepBound()))
                  : QStringLiteral("L'imprimante %1 n'a pas envoyé %2 (demandé %3 fois en %4 s). Ses réglages ont "
                                   "peut-être changé en partie : configurez-la de nouveau.")
                        .arg(printerName, step, QString::number(timing.sendsPerStep), seconds(timing.stepBound()));
    case Outcome::SilentThere:
        // The closing acknowledgement never came, so the sentence names that step and says the
        // printer likely kept its former settings.
        if (configuration.closingUnacknowledged())
            return en ? QStringLiteral("The printer %1 did not send %2, and does not answer at its new address "
                                       "either after %3 s: it most likely kept its former settings.")
                            .arg(printerName, step, seconds(timing.moveBound))
                      : QStringLiteral("L'imprimante %1 n'a pas envoyé %2 et ne répond pas non plus à sa nouvelle "
                                       "adresse après %3 s : elle a sans doute gardé ses anciens réglages.")
                            .arg(printerName, step, seconds(timing.moveBound));
        // Otherwise the closing was acknowledged and only the move to the new address failed, so
        // no step is named.
        return en ? QStringLiteral("The printer %1 took its new TCP/IP settings but does not answer at its new address "
                                   "after %2 s.")
                        .arg(printerName, seconds(timing.moveBound))
                  : QStringLiteral("L'imprimante %1 a pris ses nouveaux réglages TCP/IP mais ne répond pas à sa "
                                   "nouvelle adresse après %2 s.")
                        .arg(printerName, seconds(timing.moveBound));
    }
    // Reached only for an outcome the switch does not list.
    return {};
}

QString configurationBusyText(const QString& printerName, const QString& language)
{
    // The same language rule as the outcome text: English when isEnglish accepts the code, French
    // otherwise.
    return isEnglish(language)
               ? QStringLiteral("The printer %1 is still being configured: wait until it is done, then try again.")
                     .arg(printerName)
               : QStringLiteral("L'imprimante %1 est encore en cours de configuration : attendez la fin, puis "
                                "recommencez.")
                     .arg(printerName);
}

} // namespace receiptnet::ui
