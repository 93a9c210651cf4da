#include "protocol/printer_text.h"

#include "text/cp1252.h"

namespace receiptnet::protocol {

std::variant<ByteString, TextFault> printerText(std::string_view utf8)
{
    ByteString bytes = cp1252::fromUtf8(utf8);
    // What cannot be written comes back as something else.
    if (cp1252::toUtf8(bytes) != utf8)
        return TextFault::NotWindows1252;
    if (bytes.size() > kLongestPrinterText)
        return TextFault::TooLong;
    return bytes;
}

} // namespace receiptnet::protocol
