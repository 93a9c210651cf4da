// SPDX-License-Identifier: Apache-2.0
#include "ui/open_reader.h"

#include "ui/form_text_error.h"
#include "ui/form_text_format.h"

#include "text/cp1252.h"

#include <algorithm>
#include <array>

namespace receiptnet::ui {

namespace {

namespace format = form_text;

// The value types a resource may hold; any other type byte is an invalid
// value. A text list holds texts only, so values never nest.
enum class Payload { ShortText, Utf8Text, TextList };

struct ValueType {
    std::uint8_t typeByte;
    Payload payload;
};

constexpr std::array kValueTypes{
    ValueType{format::kShortText, Payload::ShortText},
    ValueType{format::kUtf8Text, Payload::Utf8Text},
    ValueType{format::kTextList, Payload::TextList},
};

std::optional<Payload> payloadOf(std::uint8_t typeByte)
{
    const auto* row = std::find_if(kValueTypes.begin(), kValueTypes.end(),
                                   [&](const ValueType& t) { return t.typeByte == typeByte; });
    return row == kValueTypes.end() ? std::nullopt : std::optional(row->payload);
}

// The integer a prefix may carry: its type byte gives its size.
struct IntegerType {
    std::uint8_t typeByte;
    std::size_t size;
};

constexpr std::array kIntegerTypes{
    IntegerType{format::kInt8, 1},
    IntegerType{format::kInt16, 2},
    IntegerType{format::kInt32, 4},
};

[[noreturn]] void fail(const char* message)
{
    throw FormTextError(message);
}

} // namespace

std::uint8_t TOpenReader::peekByte()
{
    if (FPosition >= FBytes.size())
        fail(form_text_messages::kReadError);
    return FBytes[FPosition];
}

std::uint8_t TOpenReader::readByte()
{
    const std::uint8_t b = peekByte();
    ++FPosition;
    return b;
}

std::span<const std::uint8_t> TOpenReader::readBytes(std::size_t count)
{
    if (count > FBytes.size() - FPosition)
        fail(form_text_messages::kReadError);
    const auto bytes = FBytes.subspan(FPosition, count);
    FPosition += count;
    return bytes;
}

std::uint32_t TOpenReader::readUnsigned(std::size_t size)
{
    std::uint32_t value = 0;
    const auto bytes = readBytes(size);
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint32_t(bytes[i]) << (8 * i);
    return value;
}

void TOpenReader::readSignature()
{
    const auto bytes = readBytes(format::kSignature.size());
    if (!std::equal(bytes.begin(), bytes.end(), format::kSignature.begin(),
                    [](std::uint8_t b, char c) { return b == std::uint8_t(c); }))
        fail(form_text_messages::kBadSignature);
}

void TOpenReader::readPrefix()
{
    if ((peekByte() & format::kPrefixMask) != format::kPrefixMask)
        return;
    const std::uint8_t flags = readByte() & ~format::kPrefixMask;
    if (!(flags & format::kPrefixHasInteger))
        return;
    const std::uint8_t type = readByte();
    const auto* row = std::find_if(kIntegerTypes.begin(), kIntegerTypes.end(),
                                   [&](const IntegerType& t) { return t.typeByte == type; });
    if (row == kIntegerTypes.end())
        fail(form_text_messages::kInvalidValue);
    readBytes(row->size);
}

QString TOpenReader::readStr()
{
    const std::size_t length = readByte();
    const auto bytes = readBytes(length);
    return QString::fromStdU16String(cp1252::decode(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

bool TOpenReader::endOfList()
{
    return peekByte() == format::kEndMarker;
}

void TOpenReader::readListEnd()
{
    if (readByte() != format::kEndMarker)
        fail(form_text_messages::kReadError);
}

// A text of the given type, or nothing when the type is not a text.
std::optional<QString> TOpenReader::readText(std::uint8_t type)
{
    const auto payload = payloadOf(type);
    if (payload == Payload::ShortText)
        return readStr();
    if (payload == Payload::Utf8Text) {
        // The length is bounded by what remains before any byte is taken.
        const auto bytes = readBytes(readUnsigned(4));
        return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    return std::nullopt;
}

// A value, or nothing when its type byte is not one the reader knows.
std::optional<FormTextValue> TOpenReader::readValue()
{
    const std::uint8_t type = readByte();
    if (payloadOf(type) != Payload::TextList)
        return readText(type);
    QStringList items;
    while (!endOfList()) {
        auto item = readText(readByte());
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    readListEnd();
    return items;
}

void TOpenReader::readProperty(QWidget& target)
{
    const QString path = readStr();
    // The path is checked before its value is read: a component that lacks
    // the property fails the same way whatever value follows.
    const FormTextProperty property = FormTextProperty::resolve(target, path);
    const auto value = readValue();
    if (!value)
        property.fail(QString::fromUtf8(form_text_messages::kInvalidValue));
    property.set(*value);
}

} // namespace receiptnet::ui
