// SPDX-License-Identifier: Apache-2.0
#pragma once

// Socket failures as the user sees them: Windows-sockets error numbers (the
// numbers shop IT people look up) and French texts, whatever the platform.

#include <stdexcept>
#include <string>

namespace receiptnet::net {

/// The Windows-sockets error numbers, under the names Windows gives them (the
/// names the numbers are looked up by); the only place they are written.
enum WindowsSocketError : int {
    WSAEINTR = 10004,
    WSAEBADF = 10009,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAEALREADY = 10037,
    WSAENOTSOCK = 10038,
    WSAEDESTADDRREQ = 10039,
    WSAEMSGSIZE = 10040,
    WSAEPROTOTYPE = 10041,
    WSAENOPROTOOPT = 10042,
    WSAEPROTONOSUPPORT = 10043,
    WSAESOCKTNOSUPPORT = 10044,
    WSAEOPNOTSUPP = 10045,
    WSAEPFNOSUPPORT = 10046,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETOOMANYREFS = 10059,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAELOOP = 10062,
    WSAENAMETOOLONG = 10063,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
};

/// The Windows-sockets number for a POSIX errno (EADDRNOTAVAIL -> 10049, ...).
/// An errno with no counterpart keeps its own value.
int windowsSocketErrorNumber(int posixErrno);

/// The French text for a Windows-sockets number, UTF-8; empty when it has none.
std::string socketErrorText(int number);

/// "Erreur de socket # <number>\r\n<text>".
std::string socketErrorMessage(int number);

/// A failure of the network layer, carrying the message to show as it stands.
class NetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A failed socket call.
class SocketError : public NetworkError {
public:
    explicit SocketError(int number) : NetworkError(socketErrorMessage(number)), number_(number) {}
    /// Windows-sockets number.
    int number() const { return number_; }

private:
    int number_;
};

/// The SocketError for a POSIX errno.
SocketError socketErrorFromErrno(int posixErrno);

} // namespace receiptnet::net
