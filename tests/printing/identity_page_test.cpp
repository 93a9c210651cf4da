// SPDX-License-Identifier: Apache-2.0
#include "printing/identity_page.h"

#include "support/bytes.h"

#include <gtest/gtest.h>

namespace receiptnet::printing {
namespace {

using namespace receiptnet::testing::byte_literals;

TEST(IdentityPageTest, CentresTheAddressLargeThenEachLineThenWhen)
{
    const ByteString job = identityPageJob("192.168.1.23", {{"MAC", "0026AB000001"}, {"Location", "Caisse \xE9"}},
                                           "Asked 2026-12-17 10:00:00");
    EXPECT_EQ(job, "\x1B@"                  // initialise
                   "\x1Bt\x10"              // Windows-1252
                   "\x1B" "a\x01"           // centred
                   "\x1D!\x11"              // twice the width and height
                   "192.168.1.23\r\n"
                   "\x1D!\x00"_b            // normal size
                   "\r\n"
                   "MAC: 0026AB000001\r\n"
                   "Location: Caisse \xE9\r\n"
                   "\r\n"
                   "Asked 2026-12-17 10:00:00\r\n"
                   "\x1B" "d\x04"           // past the cutter
                   "\x1B" "a\x00"_b         // back to the left
                   "\x1Bi");                // partial cut
}

// A printer's own texts go out as text: an ESC in a location would
// otherwise be a command to the printer.
TEST(IdentityPageTest, ControlBytesInAValuePrintAsQuestionMarks)
{
    const ByteString job = identityPageJob("10.0.0.1", {{"Location", "a\x1B" "d\x7F\x00z"_b}}, "x");
    EXPECT_NE(job.find("Location: a?d??z\r\n"), ByteString::npos);
}

} // namespace
} // namespace receiptnet::printing
