// SPDX-License-Identifier: Apache-2.0
#include "printing/identity_page.h"

#include "printing/escpos_commands.h"

namespace receiptnet::printing {
namespace {

namespace command = escpos::command;

// ESC t 16: Windows-1252, the code page the printers hold their texts in.
constexpr char kWindows1252Table = 16;
// ESC a n: centred, then back to the left for whatever prints next.
constexpr char kCentred = 1;
constexpr char kLeft = 0;
// GS ! n: twice the width and the height (n = 0x11), then normal size.
constexpr char kDoubleSize = 0x11;
constexpr char kNormalSize = 0x00;
// ESC d n: enough lines for the last one to pass the cutter.
constexpr char kLinesPastCutter = 4;

ByteString printable(ByteString text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return text;
}

ByteString withParameter(std::string_view command, char parameter)
{
    return ByteString(command) + parameter;
}

} // namespace

ByteString identityPageJob(std::string_view address, const std::vector<IdentityLine>& lines, std::string_view when)
{
    ByteString job(command::kInitialize);
    job += withParameter(command::kCodeTable, kWindows1252Table);
    job += withParameter(command::kJustification, kCentred);
    job += withParameter(command::kCharacterSize, kDoubleSize);
    job += printable(ByteString(address));
    job += escpos::kLineBreak;
    job += withParameter(command::kCharacterSize, kNormalSize);
    job += escpos::kLineBreak;
    for (const IdentityLine& line : lines)
        job += printable(ByteString(line.label) + ": " + line.value) + ByteString(escpos::kLineBreak);
    job += escpos::kLineBreak;
    job += printable(ByteString(when));
    job += escpos::kLineBreak;
    job += withParameter(command::kFeedLines, kLinesPastCutter);
    job += withParameter(command::kJustification, kLeft);
    job += command::kCutPartial;
    return job;
}

} // namespace receiptnet::printing
