// SPDX-License-Identifier: Apache-2.0
#include "ui/change_refusal_text.h"

#include "ui/language_switch.h"

namespace receiptnet::ui {
namespace {

// The edited text itself is not repeated: an edit has no length limit.
QString frenchText(protocol::RefusalReason reason)
{
    // Each case returns a text with one %1, which changeRefusalText fills with the field's
    // caption; the French text quotes it in guillemets.
    switch (reason) {
    case protocol::RefusalReason::UnreadableAddress:
        return QStringLiteral("« %1 » n'est pas une adresse IPv4 lisible : quatre nombres séparés par des points, "
                              "par exemple 192.168.1.50");
    case protocol::RefusalReason::UnknownMAC:
        return QStringLiteral("« %1 » inconnue : sans les 12 chiffres hexadécimaux de l'adresse MAC de "
                              "l'imprimante, ses réglages TCP/IP ne peuvent pas lui être adressés");
    }
    // A reason the switch does not list gives an empty text, with no %1 for the caption to fill.
    return {};
}

QString englishText(protocol::RefusalReason reason)
{
    switch (reason) {
    case protocol::RefusalReason::UnreadableAddress:
        return QStringLiteral("\"%1\" is not a readable IPv4 address: four numbers separated by dots, "
                              "for example 192.168.1.50");
    case protocol::RefusalReason::UnknownMAC:
        return QStringLiteral("\"%1\" unknown: without the 12 hexadecimal digits of the printer's MAC address, "
                              "its TCP/IP settings cannot be addressed to it");
    }
    return {};
}

} // namespace

// The reason picks the sentence, the language its wording, and fieldCaption names the field inside
// it.
QString changeRefusalText(protocol::RefusalReason reason, const QString& fieldCaption, const QString& language)
{
    // Any code that isEnglish does not accept gets the French text, so an unknown code still
    // yields a sentence.
    const QString text = isEnglish(language) ? englishText(reason) : frenchText(reason);
    // For example, caption "Passerelle" with UnreadableAddress gives « Passerelle » n'est pas une
    // adresse IPv4 lisible…
    return text.arg(fieldCaption);
}

} // namespace receiptnet::ui
