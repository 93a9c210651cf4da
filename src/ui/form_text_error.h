// SPDX-License-Identifier: Apache-2.0
#pragma once

// Why applying a form text resource stopped. The texts are those the user sees
// in the application error box; like the other stream and network messages
// they are French in both interface languages.

#include <stdexcept>
#include <string>

namespace receiptnet::ui {

/// A failed form text resource, carrying its message (UTF-8) as it stands.
class FormTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace form_text_messages {

/// The resource ends before its entries are complete (or nests deeper than
/// the reader follows).
inline constexpr const char* kReadError = "Erreur de lecture du flux";
/// The first four bytes are not the signature.
inline constexpr const char* kBadSignature = "Format de flux incorrect";
/// A value of a type the reader does not know, or of the wrong kind for its
/// property (a list for a caption).
inline constexpr const char* kInvalidValue = "Valeur de propriété incorrecte";

} // namespace form_text_messages

} // namespace receiptnet::ui
