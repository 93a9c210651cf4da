#include "registry/printer_registry.h"

#include <stdexcept>
#include <utility>

namespace receiptnet {

bool PrinterRegistry::accepts(std::string_view ip) const
{
    return records_.size() < capacity_ || firstRowByIp_.contains(ip);
}

PrinterRegistry::Lookup PrinterRegistry::FindOrAddPrinter(std::string_view ip, std::string_view localIp)
{
    if (auto found = firstRowByIp_.find(ip); found != firstRowByIp_.end())
        return {*records_[found->second], found->second, false};
    if (records_.size() >= capacity_)
        throw std::length_error("printer registry is full");

    auto record = std::make_unique<TPrinterInfo>();
    record->LocalIP = localIp;
    record->IP = ip;
    const std::size_t row = records_.size();
    records_.push_back(std::move(record));
    firstRowByIp_.emplace(std::string(ip), row);
    return {*records_.back(), row, true};
}

void PrinterRegistry::setPrinterAddress(std::size_t row, std::string_view ip)
{
    TPrinterInfo& printer = at(row);
    std::string old = std::exchange(printer.IP, std::string(ip));
    reindex(old);
    reindex(printer.IP);
}

void PrinterRegistry::reindex(const std::string& ip)
{
    firstRowByIp_.erase(ip);
    for (std::size_t row = 0; row < records_.size(); ++row) {
        if (records_[row]->IP == ip) {
            firstRowByIp_.emplace(ip, row);
            return;
        }
    }
}

ByteString PrinterCaption(const TPrinterInfo& printer)
{
    if (printer.ModelName.empty())
        return printer.IP;
    if (printer.Location.empty())
        return printer.ModelName + " (" + printer.IP + ")";
    return printer.Location + " (" + printer.ModelName + ", " + printer.IP + ")";
}

} // namespace receiptnet
