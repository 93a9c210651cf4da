// SPDX-License-Identifier: Apache-2.0
#include "render/receipt_renderer.h"

#include "render/command_table.h"
#include "render/receipt_printer.h"
#include "text/byte_string.h"

namespace receiptnet::render {
namespace {

// The prefixes of the two-byte command pairs. A printer of this family
// reads a pair it does not know as those two bytes and goes on with the
// next, so a command of another printer family loses no text after it.
bool startsCommandPair(std::uint8_t byte)
{
    return byte == 0x1B || byte == 0x1C || byte == 0x1D;
}

constexpr std::size_t kPairLength = 2;

constexpr std::uint8_t kFirstPrintable = 0x20;

} // namespace

DrawnReceipt drawReceipt(std::string_view job, const PrinterModel& model)
{
    const auto bytes = asBytes(job);
    ReceiptPrinter printer(model);
    std::size_t at = 0;
    while (at < bytes.size() && !printer.stopped()) {
        printer.beginCommand(at);
        if (bytes[at] >= kFirstPrintable) {
            printer.printable(bytes[at++]);
            continue;
        }
        const auto here = bytes.subspan(at);
        const CommandRow* row = findCommand(here);
        if (!row) {
            if (startsSomeCommand(here)) {
                printer.stop(hexBytes(here) + ": the job ends inside this command");
            } else if (startsCommandPair(here[0])) {
                printer.note(hexBytes(here.first(kPairLength)) +
                             ": unknown command, read as these two bytes as the printer reads it");
                at += kPairLength;
                continue;
            } else {
                printer.note(hexBytes(here.first(1)) + ": control byte ignored");
            }
            ++at;
            continue;
        }
        const auto rest = here.subspan(row->bytes.size());
        if (const auto bad = row->outOfRange ? row->outOfRange(rest) : std::nullopt) {
            // Read up to the parameter out of range, as the printer reads it;
            // what follows it is ordinary data. One note a command, counted.
            const std::size_t read = row->bytes.size() + *bad + 1;
            printer.note(hexBytes(here.first(row->bytes.size())) + ": " + std::string(row->name) +
                         " with a parameter out of its range, ignored; the printer reads on after it");
            at += read;
            continue;
        }
        const auto length = row->length ? row->length(rest) : std::optional<std::size_t>(row->parameters);
        if (!length) {
            printer.stop(hexBytes(here.first(std::min<std::size_t>(here.size(), row->bytes.size() + 1))) +
                         ": unknown form of this command; its length is unknown, so the rest is not drawn");
            break;
        }
        if (*length > rest.size()) {
            printer.stop(hexBytes(here) + ": the job ends inside this command");
            break;
        }
        const Parameters parameters{rest.first(*length), here.first(row->bytes.size() + *length)};
        if (row->run)
            row->run(printer, parameters);
        else
            printer.note(hexBytes(parameters.command) + ": " + std::string(row->name) + ", not drawn");
        at += row->bytes.size() + *length;
    }
    printer.beginCommand(bytes.size());
    return printer.finish();
}

} // namespace receiptnet::render
