// SPDX-License-Identifier: Apache-2.0
// Every command of the command set read past by its exact length: a command
// skipped one byte short or long would print its last parameter as a
// character or swallow the "H" after it. Those not drawn are noted by name.

#include "support/bytes.h"
#include "support/paper_checks.h"

#include <gtest/gtest.h>

namespace receiptnet::render {
namespace {

using namespace testing;
using namespace receiptnet::testing::byte_literals;

struct LengthCase {
    const char* name;
    ByteString command;
    std::string note; ///< part of the one note it makes, or empty for none
};

class CommandLengthsTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CommandLengthsTest, IsReadPastByItsLength)
{
    const auto& c = GetParam();
    const auto receipt = renderReceipt(c.command + "H\n");
    const QRect ink = inkBounds(receipt.picture);
    EXPECT_TRUE(QRect(0, receipt.picture.height() - 30, 12, 30).contains(ink))
        << "ink at " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_GT(inkCount(receipt.picture, receipt.picture.rect()), 20);
    if (c.note.empty()) {
        EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
    } else {
        ASSERT_EQ(receipt.notes.size(), 1u) << allNotes(receipt);
        EXPECT_NE(receipt.notes[0].text.find(c.note), std::string::npos) << allNotes(receipt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLengthsTest,
    ::testing::Values(
        // Real-time commands are noted by name, never printed.
        LengthCase{"DleEot", "\x10\x04\x01"_b, "10 04 01: real-time status request (DLE EOT)"},
        LengthCase{"DleEotInkStatus", "\x10\x04\x07\x01"_b, "10 04 07 01: real-time status"},
        LengthCase{"DleEnq", "\x10\x05\x02"_b, "10 05 02: real-time request (DLE ENQ)"},
        LengthCase{"DleDc4Pulse", "\x10\x14\x01\x00\x05"_b, "10 14 01 00 05: real-time command (DLE DC4)"},
        LengthCase{"DleDc4Buzzer", "\x10\x14\x03\x01\x01\x01\x01\x01"_b, "real-time command"},
        LengthCase{"DleDc4ClearBuffers", "\x10\x14\x08\x01\x03\x14\x01\x06\x02\x08"_b, "real-time command"},
        // Settings that leave the paper as it is.
        LengthCase{"EscC0PaperType", "\x1B" "c0\x02"_b, ""},
        LengthCase{"EscEquals", "\x1B=\x01"_b, ""},
        LengthCase{"EscR", "\x1Br\x00"_b, ""},
        LengthCase{"EscU", "\x1Bu\x00"_b, ""},
        LengthCase{"EscV", "\x1Bv"_b, ""},
        LengthCase{"EscQuestion", "\x1B?\x41"_b, ""},
        LengthCase{"EscAmpersandTwoCharacters", "\x1B&\x03\x41\x42\x01\xFF\xFF\xFF\x02\x00\x00\x00\x00\x00\x00"_b, ""},
        LengthCase{"FsQTwoImages", "\x1Cq\x02\x01\x00\x01\x00\x01\x02\x03\x04\x05\x06\x07\x08\x01\x00\x01\x00\x01\x02\x03\x04\x05\x06\x07\x08"_b, ""},
        LengthCase{"FsG1", "\x1Cg1\x00\x00\x00\x00\x00\x03\x00" "abc"_b, ""},
        LengthCase{"FsG2", "\x1Cg2\x00\x00\x00\x00\x00\x03\x00"_b, ""},
        LengthCase{"GsStar", "\x1D*\x01\x01\x01\x02\x03\x04\x05\x06\x07\x08"_b, ""},
        LengthCase{"GsCSemicolons", "\x1D" "C;1;99;1;1;0;"_b, ""},
        LengthCase{"GsC0", "\x1D" "C0\x00\x00"_b, ""},
        LengthCase{"GsC1", "\x1D" "C1\x01\x00\x09\x00\x01\x01"_b, ""},
        LengthCase{"GsG0", "\x1Dg0\x00\x14\x00"_b, ""},
        LengthCase{"GsZ0", "\x1Dz0\x01\x01"_b, ""},
        LengthCase{"GsE", "\x1D" "E\x01"_b, ""},
        LengthCase{"GsT", "\x1DT\x00"_b, ""},
        LengthCase{"GsJ", "\x1Dj\x00"_b, ""},
        LengthCase{"GsParenE", "\x1D(E\x03\x00\x01\x49\x4E"_b, ""},
        LengthCase{"GsParenK", "\x1D(K\x02\x00\x31\x06"_b, ""},
        LengthCase{"GsParenN", "\x1D(N\x02\x00\x30\x31"_b, ""},
        LengthCase{"FsParenE", "\x1C(E\x03\x00\x3C\x00\x00"_b, ""},
        LengthCase{"FsParenL", "\x1C(L\x02\x00\x21\x30"_b, ""},
        LengthCase{"Kanji", "\x1C&\x1C!\x00\x1C-\x00\x1C" "C\x00\x1CS\x00\x00\x1CW\x00\x1C."_b, ""},
        LengthCase{"PageModeSettings", "\x1BT\x00\x1BW\x00\x00\x00\x00\x00\x02\x00\x01\x1D$\x00\x00\x1D\\\x00\x00"_b, ""},
        // A BMP file of 16 bytes: its header's 14 and two of data.
        LengthCase{"GsDBmpIntoNvMemory", "\x1D" "D0C0  \x01\x31" "BM\x10\x00\x00\x00" "ABCDEFGHIJ"_b, ""},
        LengthCase{"GsDBmpIntoDownloadMemory", "\x1D" "D0S0  \x01\x31" "BM\x10\x00\x00\x00" "ABCDEFGHIJ"_b, ""},
        LengthCase{"EmptyQrStore", "\x1D(k\x03\x00\x31\x50\x30"_b, ""},
        // Known, read past, and named in a note.
        LengthCase{"ItalicOfOtherFamilies", "\x1B" "4"_b, "1B 34: italic"},
        LengthCase{"Beeper", "\x1B(A\x04\x00\x30\x01\x01\x01"_b, "beeper, not drawn"},
        LengthCase{"PrintNvImage", "\x1Cp\x01\x00"_b, "print NV bit image, not drawn"},
        LengthCase{"GraphicsPrintNv", "\x1D(L\x06\x00\x30\x45\x20\x20\x01\x01"_b, "NV or downloaded graphics"},
        LengthCase{"LongGraphicsPrintDownloaded", "\x1D" "8L\x06\x00\x00\x00\x30\x55\x20\x20\x01\x01"_b, "NV or downloaded graphics"},
        LengthCase{"PrintDownloadedImage", "\x1D/\x00"_b, "print downloaded bit image, not drawn"},
        LengthCase{"Macro", "\x1D:"_b, "macro definition, not drawn"},
        LengthCase{"MaxiCode", "\x1D(k\x03\x00\x32\x51\x30"_b, "MaxiCode, not drawn"},
        LengthCase{"ReverseFeed", "\x1B" "e\x01"_b, "print and reverse feed lines, not drawn"},
        // Extended functions of letters no printer of the family has: their
        // pL pH still say where the next command starts.
        LengthCase{"UnknownGsParenLetter", "\x1D(X\x03\x00" "ABC"_b, "1D 28 58 03 00 41 42 43: unknown function GS ( X, read past"},
        LengthCase{"UnknownEscParenLetter", "\x1B(Z\x00\x00"_b, "1B 28 5A 00 00: unknown function ESC ( Z, read past"},
        LengthCase{"UnknownFsParenByte", "\x1C(\x01\x02\x00\x0A\x0A"_b, "unknown function FS ( 01, read past"},
        LengthCase{"UnknownFunctionOfAKnownPrefixDoesNotHideKnownLetters",
                   "\x1D(X\x00\x00\x1D(k\x03\x00\x31\x43\x05"_b, "unknown function GS ( X"},
        // Pairs the printer does not know are two bytes, and the text after
        // them prints: other families' italic off and condensed text, a
        // prefix before a byte no command starts with.
        LengthCase{"ItalicOffOfOtherFamilies", "\x1B" "5"_b, "1B 35: unknown command, read as these two bytes"},
        LengthCase{"CondensedOfOtherFamilies", "\x1B\x0F"_b, "1B 0F: unknown command"},
        LengthCase{"UnknownGsPair", "\x1D\x99"_b, "1D 99: unknown command"},
        LengthCase{"UnknownFsPair", "\x1C\xF0"_b, "1C F0: unknown command"},
        LengthCase{"UnknownPairBeforeAKnownCommand", "\x1B\x99\x1B" "E\x00"_b, "1B 99: unknown command"},
        LengthCase{"RepeatedPairsCountEachTime", "\x1B" "5\x1B" "5\x1B" "5"_b, "(3 times)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLengthsTest, GraphicsThroughThePrintBufferAreDrawn)
{
    // 16 x 2 dots stored, then printed: the left byte of each row inked.
    const ByteString job = "\x1D(L\x0E\x00\x30\x70\x30\x01\x01\x31\x10\x00\x02\x00\xFF\x00\xFF\x00"
                           "\x1D(L\x02\x00\x30\x32"_b;
    const auto receipt = renderReceipt(job);
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
    EXPECT_EQ(inkBounds(receipt.picture), QRect(0, 0, 8, 2));
}

} // namespace
} // namespace receiptnet::render
