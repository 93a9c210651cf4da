#include "refusal_words.h"

namespace receiptnet::cli {
namespace {

std::string settingName(protocol::RefusedField field)
{
    switch (field) {
    case protocol::RefusedField::IPAddress: return "the address";
    case protocol::RefusedField::SubnetMask: return "the subnet mask";
    case protocol::RefusedField::Gateway: return "the gateway";
    case protocol::RefusedField::MACAddress: return "the MAC address";
    }
    return {};
}

} // namespace

std::string refusalWords(const protocol::ChangesRefused& refused)
{
    switch (refused.reason) {
    case protocol::RefusalReason::UnreadableAddress:
        // The text itself is not repeated: an option has no length limit.
        return settingName(refused.field)
               + " cannot be read as an IPv4 address: four numbers separated by dots, for example 192.168.1.50";
    case protocol::RefusalReason::UnknownMAC:
        return "the printer's MAC address is not known: without its 12 hexadecimal digits its TCP/IP settings "
               "cannot be addressed to it";
    }
    return {};
}

} // namespace receiptnet::cli
