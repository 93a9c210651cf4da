// SPDX-License-Identifier: Apache-2.0
#include "net/socket_error.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace receiptnet::net;

namespace {

// One row per case: a POSIX errno, the Windows socket error number it must map to, and the exact
// text what() must return.
struct ErrnoCase {
    const char* name;
    int posix;
    int windows;
    const char* message;
};

class SocketErrorTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(SocketErrorTest, CarriesTheWindowsNumberAndFrenchText)
{
    // The errno goes in, and both the number and the whole message are checked: "Erreur de socket
    // # " and the number, then CRLF, then the French text.
    const SocketError error = socketErrorFromErrno(GetParam().posix);
    EXPECT_EQ(error.number(), GetParam().windows);
    EXPECT_STREQ(error.what(), GetParam().message);
}

// For example, ECONNREFUSED must come out as 10061 with "Connexion refusée." after the line break.
// Each name becomes a test name, so it must stay alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Errors, SocketErrorTest,
    ::testing::Values(
        ErrnoCase{"Refused", ECONNREFUSED, 10061, "Erreur de socket # 10061\r\nConnexion refusée."},
        ErrnoCase{"TimedOut", ETIMEDOUT, 10060, "Erreur de socket # 10060\r\nDélai de connexion dépassé."},
        ErrnoCase{"NetUnreachable", ENETUNREACH, 10051, "Erreur de socket # 10051\r\nLe réseau est inaccessible."},
        ErrnoCase{"HostUnreachable", EHOSTUNREACH, 10065, "Erreur de socket # 10065\r\nPas de route vers l'hôte."},
        ErrnoCase{"AddressNotAvailable", EADDRNOTAVAIL, 10049,
                  "Erreur de socket # 10049\r\nAdresse demandée non disponible."},
        ErrnoCase{"AddressInUse", EADDRINUSE, 10048, "Erreur de socket # 10048\r\nAdresse déjà utilisée."}),
    [](const auto& info) { return info.param.name; });

// A number given no text still gets the prefix and the CRLF, and nothing follows them.
TEST(SocketErrorMessageTest, NumberWithoutTextEndsWithTheLineBreak)
{
    EXPECT_EQ(socketErrorMessage(11001), "Erreur de socket # 11001\r\n");
}

} // namespace
