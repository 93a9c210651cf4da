// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "registry/printer_info.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace receiptnet {

/// The most printer records one run keeps. Any host on the network can make
/// a record by answering from a new source address, so without a ceiling a
/// sender forging addresses grows memory without end. A /16's worth of
/// addresses is far beyond any real site and still only some tens of MB.
inline constexpr std::size_t kMaxPrinters = 65536;

/// The printers found so far, in the order they first answered. Records are
/// never removed or moved, so a reference or a row number stays valid for the
/// registry's whole life.
class PrinterRegistry {
public:
    struct Lookup {
        TPrinterInfo& printer;
        std::size_t row;
        bool added; // a new row was appended
    };

    explicit PrinterRegistry(std::size_t capacity = kMaxPrinters) : capacity_(capacity) {}

    /// Whether FindOrAddPrinter may be called for ip: it is listed already, or
    /// the registry has room for one more record.
    bool accepts(std::string_view ip) const;

    /// Which of several records holding one address a datagram belongs to.
    using Preference = std::function<bool(const TPrinterInfo&)>;

    /// The record whose IP is ip, or a new one appended with that IP and with
    /// localIp as its LocalIP. Two records hold one address for a while when
    /// printers trade addresses: then the first that preferred accepts, else
    /// the first. Throws std::length_error when ip is new and the registry is
    /// full (see accepts).
    Lookup FindOrAddPrinter(std::string_view ip, std::string_view localIp, const Preference& preferred = {});

    /// The first row whose IP is ip, if any.
    std::optional<std::size_t> rowAt(std::string_view ip) const;

    /// Which row has which MAC address, as the records stand now: the first
    /// row for each (a printer heard at two addresses is taken where it
    /// answered first). Built on each call, for callers that look up many.
    std::unordered_map<std::string, std::size_t> rowsByMac() const;

    /// Moves a record to a new address (the end of a configuration that
    /// changed it).
    void setPrinterAddress(std::size_t row, std::string_view ip);

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    /// Bounds-checked: throws std::out_of_range for a row that does not exist.
    TPrinterInfo& at(std::size_t row) { return *records_.at(row); }
    const TPrinterInfo& at(std::size_t row) const { return *records_.at(row); }

private:

    std::size_t capacity_;
    std::vector<std::unique_ptr<TPrinterInfo>> records_;
    // Address -> the rows holding it, in row order (more than one only while
    // printers trade addresses). Replies look the sender up once per
    // datagram, and a burst of a thousand printers must not cost a scan each.
    // Looked up by string_view, so a datagram's sender costs no copy of it.
    struct IpHash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    std::unordered_map<std::string, std::vector<std::size_t>, IpHash, std::equal_to<>> rowsByIp_;
};

/// The text of a printer's row: the bare address, "model (address)", or
/// "location (model, address)", joined as they stand.
ByteString PrinterCaption(const TPrinterInfo& printer);

} // namespace receiptnet
