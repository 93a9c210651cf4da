#pragma once

// Socket failures as the user sees them: Windows-sockets error numbers (the
// numbers shop IT people look up) and French texts, whatever the platform.

#include <stdexcept>
#include <string>

namespace receiptnet::net {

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
