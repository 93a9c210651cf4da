// SPDX-License-Identifier: Apache-2.0
#pragma once

// A printer's record as discovery leaves it once every reply has come: the
// starting point of the configuration tests.

#include "registry/printer_info.h"

namespace receiptnet::testing {

/// Fixed address with PING on, at 192.168.1.50 / 255.255.255.0 via 192.168.1.1.
inline TPrinterInfo discoveredPrinter()
{
    TPrinterInfo p;
    p.IP = "192.168.1.50";
    p.SerialNumber = "J7NF012345";
    p.HardwareVersion = 0x0501; // 1.05
    p.SoftwareVersion = 0x0A02; // 2.10
    p.MACAddress = "001122AABBCC";
    p.PrinterID = 0x20;
    p.PrinterType = 1;
    p.ROMVersion = 200;
    p.ModelName = "TM-T88V";
    p.IPFlags = 0x0880;
    p.IPAddress = "192.168.1.50";
    p.SubnetMask = "255.255.255.0";
    p.Gateway = "192.168.1.1";
    p.Location = "Caisse 1";
    p.Administrator = "admin";
    return p;
}

} // namespace receiptnet::testing
