// SPDX-License-Identifier: Apache-2.0
// main() of every test program that needs Qt or sockets, built once per kind
// of program (see receiptnet_add_test): the application object the code
// under test needs, and for programs that open sockets the check that
// nothing can leave this machine.
//   RECEIPTNET_TEST_APPLICATION  QCoreApplication or QApplication
//   RECEIPTNET_TEST_PRIVATE_NETWORK  1 when the program opens sockets

#include "sim/private_network.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (RECEIPTNET_TEST_PRIVATE_NETWORK)
        receiptnet::sim::requirePrivateNetwork();
    // Windows need a platform; the offscreen one needs no display
    // and shows nothing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RECEIPTNET_TEST_APPLICATION app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
