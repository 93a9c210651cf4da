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

std::vector<discovery::LocalSubnet> localSubnets()
{
    std::vector<discovery::LocalSubnet> subnets;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                subnets.push_back({entry.ip().toString().toStdString(), entry.netmask().toString().toStdString()});
    return subnets;
}

std::string defaultSearchAddress()
{
    for (const std::string& address : localIpv4Addresses())
        if (!QHostAddress(QString::fromStdString(address)).isLoopback())
            return address;
    return "127.0.0.1";
}

} // namespace receiptnet::net
