// SPDX-License-Identifier: Apache-2.0
#pragma once

// The reader of form text resources. A resource is data: every length it
// holds is checked against the bytes that remain, so no input can make the
// reader read past its end, and every loop it runs takes at least one byte.

#include "ui/form_text_property.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class QWidget;

namespace receiptnet::ui {

/// Reads the pieces of a form text resource from a byte span the caller
/// keeps alive. Running out of bytes throws FormTextError
/// "Erreur de lecture du flux".
class TOpenReader {
public:
    explicit TOpenReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    /// Reads the four signature bytes; throws "Format de flux incorrect"
    /// unless they are "TPF0".
    void readSignature();
    /// Reads and drops an entry's prefix byte, and its integer, if present.
    void readPrefix();
    /// Reads a short string: a length byte, then that many 8-bit characters.
    QString readStr();
    /// True when the next byte is an end marker.
    bool endOfList();
    /// Reads the end marker that closes a list.
    void readListEnd();
    /// Reads one property record and sets it on target; throws
    /// "Erreur lors de la lecture de ..." when target lacks the property or
    /// the value does not fit it. A failure leaves nothing half set.
    void readProperty(QWidget& target);

private:
    std::uint8_t peekByte();
    std::uint8_t readByte();
    std::span<const std::uint8_t> readBytes(std::size_t count);
    std::uint32_t readUnsigned(std::size_t size);
    std::optional<QString> readText(std::uint8_t type);
    std::optional<FormTextValue> readValue();

    std::span<const std::uint8_t> FBytes;
    std::size_t FPosition = 0;
};

} // namespace receiptnet::ui
