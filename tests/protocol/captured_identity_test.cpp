// SPDX-License-Identifier: Apache-2.0
// One identity reply written out byte for byte, as a capture of a printer's
// answer to the probe shows it, and not through the offset constants: the
// other tests lay their replies out with the same constants the reply
// handler reads, so a constant pointing at the wrong byte would pass them.

#include "protocol/reply_handler.h"

#include "support/bytes.h"

#include <gtest/gtest.h>

using namespace receiptnet;
using namespace receiptnet::protocol;
using receiptnet::testing::bytes;

namespace {

TEST(CapturedIdentityTest, StoresSerialNumberVersionsAndMacFromTheirBytes)
{
    const ByteString reply = bytes({
        // "EPSON", 'p', identity command, status 0, 46 Data bytes
        0x45, 0x50, 0x53, 0x4F, 0x4E, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2E,
        // serial number, 36 bytes: "J7KF012345", then zeros
        0x4A, 0x37, 0x4B, 0x46, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,
        // hardware version 2.07, software version 5.30: major first
        0x02, 0x07, 0x05, 0x1E,
        // MAC address
        0x00, 0x26, 0xAB, 0x5C, 0x81, 0xF0,
    });
    ASSERT_EQ(reply.size(), 60u);

    PrinterRegistry registry;
    handleReply(registry, asBytes(reply), "192.168.1.50", "192.168.1.10");

    ASSERT_EQ(registry.size(), 1u);
    const TPrinterInfo& p = registry.at(0);
    EXPECT_EQ(p.SerialNumber, "J7KF012345");
    EXPECT_EQ(p.HardwareVersion, 0x0702);
    EXPECT_EQ(p.SoftwareVersion, 0x1E05);
    EXPECT_EQ(p.MACAddress, "0026AB5C81F0");
}

} // namespace
