#pragma once

#include "registry/printer_info.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace receiptnet {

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

    /// The first record whose IP is ip, or a new one appended with that IP and
    /// with localIp as its LocalIP.
    Lookup FindOrAddPrinter(std::string_view ip, std::string_view localIp);

    /// Moves a record to a new address (the end of a configuration that
    /// changed it). Lookups keep returning the earliest record for an address.
    void setPrinterAddress(std::size_t row, std::string_view ip);

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    /// Bounds-checked: throws std::out_of_range for a row that does not exist.
    TPrinterInfo& at(std::size_t row) { return *records_.at(row); }
    const TPrinterInfo& at(std::size_t row) const { return *records_.at(row); }

private:
    void reindex(const std::string& ip);

    std::vector<std::unique_ptr<TPrinterInfo>> records_;
    // Address -> first row holding it. Replies look the sender up once per
    // datagram, and a burst of a thousand printers must not cost a scan each.
    std::unordered_map<std::string, std::size_t> firstRowByIp_;
};

/// The text of a printer's row: the bare address, "model (address)", or
/// "location (model, address)", joined as they stand.
ByteString PrinterCaption(const TPrinterInfo& printer);

} // namespace receiptnet
