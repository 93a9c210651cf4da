#include "net/local_addresses.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace receiptnet::net {

std::vector<std::string> localIpv4Addresses()
{
    std::vector<std::string> addresses;
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            addresses.push_back(address.toString().toStdString());
    return addresses;
}

std::string defaultSearchAddress()
{
    for (const std::string& address : localIpv4Addresses())
        if (!QHostAddress(QString::fromStdString(address)).isLoopback())
            return address;
    return "127.0.0.1";
}

} // namespace receiptnet::net
