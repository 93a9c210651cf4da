// SPDX-License-Identifier: Apache-2.0
#include "protocol/received_datagram.h"

#include "support/captured_datagrams.h"

#include <gtest/gtest.h>

using namespace receiptnet;
using namespace receiptnet::protocol;
using receiptnet::testing::put;
using receiptnet::testing::reply;

namespace {

// A full identity reply with every field set to something recognisable.
ByteString identityReply()
{
    ByteString d = reply(kind::ProbeReply, cmdIdentity, 46 + 10);
    put(d, identity::SerialNumber.offset, "SN-0042");
    put(d, identity::HardwareVersion.offset, "\x01\x05");
    put(d, identity::SoftwareVersion.offset, "\x02\x10");
    // The explicit length 6 keeps the leading zero byte, which would otherwise end the literal.
    put(d, identity::MACAddress.offset, std::string_view("\x00\x1B\x2C\x3D\x4E\x5F", 6));
    return d;
}

TEST(ReceivingTest, ReadsTheIdentityFields)
{
    // The fields are read through descriptors that each carry an offset and width, so any
    // descriptor can be read from any accepted datagram.
    const ReceivedDatagram d(asBytes(identityReply()));
    ASSERT_EQ(d.acceptance(), Acceptance::Accepted);
    EXPECT_EQ(d.kind(), kind::ProbeReply);
    EXPECT_EQ(d.command(), cmdIdentity);
    EXPECT_EQ(d.text(identity::SerialNumber), "SN-0042");
    EXPECT_EQ(d.version(identity::HardwareVersion), 0x0501);
    EXPECT_EQ(d.version(identity::SoftwareVersion), 0x1002);
    EXPECT_EQ(d.mac(identity::MACAddress), "001B2C3D4E5F");
}

// Every prefix of a good reply is either dropped (no whole signature) or
// accepted with the missing bytes read as zeros; nothing ever reads past it.
TEST(ReceivingTest, EveryPrefixReadsMissingBytesAsZero)
{
    const ByteString whole = identityReply();
    // The loop runs from zero bytes to the whole reply inclusive, covering lengths below, at and
    // beyond the signature and the header.
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        const ByteString prefix = whole.substr(0, length);
        const ReceivedDatagram d(asBytes(prefix));
        // Shorter than the signature, it cannot match; from there on, even a cut header is
        // accepted.
        if (length < kSignature.size()) {
            EXPECT_EQ(d.acceptance(), Acceptance::Dropped);
            continue;
        }
        EXPECT_EQ(d.acceptance(), Acceptance::Accepted);
        // taken() holds exactly the bytes received, with no padding added.
        EXPECT_EQ(d.taken().size(), length);
        ByteString padded = prefix;
        // The same prefix zero-padded to kMaxDatagramSize is the reference, so equal results show
        // that missing bytes read as zeros.
        padded.resize(kMaxDatagramSize, '\0');
        const ReceivedDatagram full(asBytes(padded));
        EXPECT_EQ(d.text(identity::SerialNumber), full.text(identity::SerialNumber));
        EXPECT_EQ(d.mac(identity::MACAddress), full.mac(identity::MACAddress));
        EXPECT_EQ(d.version(identity::SoftwareVersion), full.version(identity::SoftwareVersion));
    }
}

TEST(ReceivingTest, HeaderOnlyIdentityGivesEmptyAndZeroFields)
{
    // Without a length the helper gives a header alone. Every field then lies past the end and
    // reads as empty text, 0, twelve zero digits or 0.0.0.0.
    const ReceivedDatagram d(asBytes(reply(kind::ProbeReply, cmdIdentity)));
    ASSERT_EQ(d.acceptance(), Acceptance::Accepted);
    EXPECT_EQ(d.text(identity::SerialNumber), "");
    EXPECT_EQ(d.version(identity::HardwareVersion), 0);
    EXPECT_EQ(d.mac(identity::MACAddress), "000000000000");
    EXPECT_EQ(d.dotted(tcp_ip::IPAddress), "0.0.0.0");
}

TEST(ReceivingTest, OnlyTheFirst270BytesAreTaken)
{
    ByteString d = reply(kind::QueryReply, cmdLocation, 256);
    put(d, kTextData.offset, ByteString(256, 'L'));
    // 14 + 256 + 30 = 300 bytes received, of which taken() keeps 270, cutting the X bytes.
    d += ByteString(30, 'X'); // 300 bytes
    const ReceivedDatagram received(asBytes(d));
    EXPECT_EQ(received.acceptance(), Acceptance::Accepted);
    EXPECT_EQ(received.taken().size(), 270u);
    EXPECT_EQ(received.text(kTextData), ByteString(256, 'L'));
}

TEST(ReceivingTest, FieldWithoutZeroByteIsReadAtFullWidth)
{
    ByteString d = reply(kind::QueryReply, cmdPrinterInfo, 133);
    // ModelName is read at its 128-byte width when it holds no zero, so the tail placed right
    // after it is never read.
    put(d, printer_info::ModelName.offset, ByteString(128, 'M'));
    put(d, printer_info::ModelName.offset + 128, "tail");
    EXPECT_EQ(ReceivedDatagram(asBytes(d)).text(printer_info::ModelName), ByteString(128, 'M'));
}

TEST(ReceivingTest, TextStopsAtTheFirstZeroByteAndKeepsHighBytes)
{
    ByteString d = reply(kind::QueryReply, cmdLocation, 256);
    // The explicit length 11 keeps the zero and the text after it. text stops at the zero and
    // returns 0xE9 as a raw byte, unconverted.
    put(d, kTextData.offset, ByteString("Caf\xE9\0hidden", 11));
    EXPECT_EQ(ReceivedDatagram(asBytes(d)).text(kTextData), "Caf\xE9");
}

struct AcceptanceCase {
    const char* name;
    ByteString datagram;
    Acceptance expected;
};

class AcceptanceTest : public ::testing::TestWithParam<AcceptanceCase> {};

// The signature decides first and the status second; the Data length field plays no part.
TEST_P(AcceptanceTest, SignatureThenStatus)
{
    EXPECT_EQ(ReceivedDatagram(asBytes(GetParam().datagram)).acceptance(), GetParam().expected);
}

// d is taken by value, so each case changes its own copy and kGood stays intact.
ByteString withByte(ByteString d, std::size_t offset, char value)
{
    d[offset] = value;
    return d;
}

const ByteString kGood = reply(kind::QueryReply, cmdTcpIp, 21);

// Signature bytes compare case-sensitively, and the five signature bytes alone are accepted. Bytes
// 10 and 11 are the status, high then low, and either one nonzero gives ProtocolError. A wrong
// signature gives Dropped even with a bad status. Byte 12, the high Data length byte, set to 0x7F
// claims far more Data than sent, yet the datagram is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptanceTest,
    ::testing::Values(AcceptanceCase{"Good", kGood, Acceptance::Accepted},
                      AcceptanceCase{"Empty", ByteString(), Acceptance::Dropped},
                      AcceptanceCase{"FourBytes", "EPSO", Acceptance::Dropped},
                      AcceptanceCase{"SignatureOnly", "EPSON", Acceptance::Accepted},
                      AcceptanceCase{"FirstByteWrong", withByte(kGood, 0, 'e'), Acceptance::Dropped},
                      AcceptanceCase{"LastSignatureByteWrong", withByte(kGood, 4, 'n'), Acceptance::Dropped},
                      AcceptanceCase{"WrongSignatureWinsOverStatus", withByte(withByte(kGood, 2, 'x'), 11, 1),
                                     Acceptance::Dropped},
                      AcceptanceCase{"StatusLow", withByte(kGood, 11, 1), Acceptance::ProtocolError},
                      AcceptanceCase{"StatusHigh", withByte(kGood, 10, 1), Acceptance::ProtocolError},
                      AcceptanceCase{"DataLengthLies", withByte(kGood, 12, 0x7F), Acceptance::Accepted}),
    [](const auto& info) { return info.param.name; });

} // namespace
