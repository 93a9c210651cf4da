// main() of the test programs that open sockets: a Qt event loop for the
// network layer, and the check that nothing can leave this machine.

#include "sim/private_network.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    receiptnet::sim::requirePrivateNetwork();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
