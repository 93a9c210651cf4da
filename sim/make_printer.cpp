// SPDX-License-Identifier: Apache-2.0
#include "sim/printer_simulator.h"

#include "protocol/datagram_format.h"
#include "protocol/field_codec.h"
#include "protocol/ip_flags.h"

#include <cstdio>
#include <stdexcept>

namespace receiptnet::sim {
namespace {

// Host bytes 0 and 255 are skipped: tools and people read them as network
// and broadcast addresses even inside 127/8.
constexpr std::size_t kHostsPerBlock = 254;
constexpr std::size_t kBlocks = 256 * 256;

std::string addressOf(std::size_t index)
{
    const std::size_t slot = index + 1; // 127.0.0.1 is the client's
    if (slot >= kHostsPerBlock * kBlocks)
        throw std::out_of_range("127/8 holds no more simulated printers");
    const std::size_t block = slot / kHostsPerBlock;
    const std::size_t host = slot % kHostsPerBlock + 1;
    return "127." + std::to_string(block / 256) + "." + std::to_string(block % 256) + "." + std::to_string(host);
}

// Major number in the low byte: it travels first.
constexpr std::uint16_t version(std::uint8_t major, std::uint8_t minor)
{
    return static_cast<std::uint16_t>(major | minor << 8);
}

} // namespace

VirtualPrinter PrinterSimulator::makePrinter(std::size_t index)
{
    char serial[16];
    std::snprintf(serial, sizeof serial, "RNSM%06zu", index + 1);
    const std::size_t number = index + 1;

    VirtualPrinter printer;
    printer.address = addressOf(index);
    printer.serialNumber = serial;
    printer.hardwareVersion = version(1, 0);
    printer.softwareVersion = version(2, 10);
    // Seiko Epson's OUI, then the printer's number.
    printer.mac = {0x00, 0x26, 0xAB, static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 8),
                   static_cast<std::uint8_t>(number)};
    printer.printerId = 0x20;
    printer.printerType = 0x01;
    printer.romVersion = 0x05;
    printer.modelName = "TM-T88V";
    printer.configured = {
        .IPFlags = protocol::composeIpFlags(false, false, true), // a fixed address that answers ping
        .IPAddress = printer.address,
        .SubnetMask = "255.0.0.0",
        .Gateway = "127.0.0.1",
        .Location = "Caisse " + std::to_string(number),
        .Administrator = "admin",
    };
    // Mode Data reaching one byte past the second mode byte, as printers send it.
    using namespace protocol;
    printer.modeData.assign(mode::kSecondModeByte + 2 - kHeaderSize, '\0');
    printer.modeData[mode::kFirstModeByte - kHeaderSize] = 0x20;
    printer.modeData[mode::kSecondModeByte - kHeaderSize] = 0x0A;
    return printer;
}

} // namespace receiptnet::sim
