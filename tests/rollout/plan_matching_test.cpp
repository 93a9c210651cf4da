// SPDX-License-Identifier: Apache-2.0
#include "rollout/plan_matching.h"

#include "support/discovered_printer.h"

#include <gtest/gtest.h>

namespace receiptnet::rollout {
namespace {

// Three printers found through 192.168.1.10/24: .50, .51 and .52.
class PlanMatchingTest : public ::testing::Test {
protected:
    PlanMatchingTest()
    {
        for (int n = 0; n < 3; ++n) {
            const std::string ip = "192.168.1.5" + std::to_string(n);
            // `FindOrAddPrinter` fills in the interface the printer was found through. The fixture
            // record then overwrites the whole printer, so `LocalIP` is saved before and written
            // back after.
            TPrinterInfo& printer = printers.FindOrAddPrinter(ip, "192.168.1.10").printer;
            const std::string localIp = printer.LocalIP;
            printer = testing::discoveredPrinter();
            printer.LocalIP = localIp;
            // The address it answered at and the address its settings name agree, so no earlier
            // move is left half done.
            printer.IP = printer.IPAddress = ip;
            printer.MACAddress = "001122AABBC" + std::to_string(n);
        }
    }

    RowPlan matched(PlanRow row, bool force = false)
    {
        row.line = 2;
        const auto plans = matchPlan({row}, printers, subnets, force);
        EXPECT_EQ(plans.size(), 1u);
        return plans.at(0);
    }

    PrinterRegistry printers;
    const std::vector<discovery::LocalSubnet> subnets{{"192.168.1.10", "255.255.255.0"}};
};

TEST_F(PlanMatchingTest, AMacNobodyAnsweredWithIsNotFound)
{
    // The three printers have MACs ending C0 to C2, so C9 matches none.
    EXPECT_EQ(matched({.mac = "001122AABBC9", .location = "x"}).verdict, Verdict::NotFound);
}

TEST_F(PlanMatchingTest, SettingsAsTheyAreAreUnchanged)
{
    // The row names .51, the address printer 1 already has, so no new address is planned.
    const RowPlan plan = matched({.mac = "001122AABBC1", .address = "192.168.1.51", .ping = true, .location = "Caisse 1"});
    EXPECT_EQ(plan.verdict, Verdict::Unchanged);
    EXPECT_EQ(plan.printer, 1u);
    EXPECT_FALSE(plan.newAddress);
}

// Cells left empty keep the printer's values: only the location set goes.
TEST_F(PlanMatchingTest, OnlyWhatTheRowGivesChanges)
{
    // Only the location is given. The edited settings keep the printer's own address and
    // administrator, and exactly one change is listed.
    const RowPlan plan = matched({.mac = "001122AABBC2", .location = "Bar"});
    EXPECT_EQ(plan.verdict, Verdict::Configure);
    EXPECT_EQ(plan.printer, 2u);
    EXPECT_EQ(plan.changes.size(), 1u);
    EXPECT_EQ(plan.edited.IPAddress, "192.168.1.52");
    EXPECT_EQ(plan.edited.Administrator, ByteString("admin"));
}

// One attempt to move printer 0 from .50: the target address, whether --force is given, and the
// expected verdict and subnet flag.
struct MoveCase {
    const char* name;
    const char* address;
    bool force;
    Verdict verdict;
    bool outsideSubnet;
};

class PlanMoveTest : public PlanMatchingTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlanMoveTest, Decides)
{
    // `newAddress` is expected to hold the requested address whatever the verdict, including a
    // refusal.
    const RowPlan plan = matched({.mac = "001122AABBC0", .address = GetParam().address}, GetParam().force);
    EXPECT_EQ(plan.verdict, GetParam().verdict);
    EXPECT_EQ(plan.newAddress, GetParam().address);
    EXPECT_EQ(plan.outsideSubnet, GetParam().outsideSubnet);
    // .51 belongs to printer 1, so a refusal must name it as the holder.
    if (plan.verdict == Verdict::Refused) {
        EXPECT_EQ(plan.refusal, Refusal::Taken);
        EXPECT_EQ(plan.holder, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PlanMoveTest,
    ::testing::Values(MoveCase{"FreeAddress", "192.168.1.60", false, Verdict::Configure, false},
                      MoveCase{"OutsideTheSubnet", "192.168.7.60", false, Verdict::Configure, true},
                      MoveCase{"TakenByAnother", "192.168.1.51", false, Verdict::Refused, false},
                      MoveCase{"TakenButForced", "192.168.1.51", true, Verdict::Configure, false}),
    [](const auto& info) { return info.param.name; });

// Two printers swapping addresses in one plan: each address is taken when
// the plan starts, so both moves need --force.
TEST_F(PlanMatchingTest, RowsAreMatchedInTheFilesOrder)
{
    const auto plans = matchPlan({{.line = 2, .mac = "001122AABBC0", .address = "192.168.1.51"},
                                  {.line = 3, .mac = "001122AABBC1", .address = "192.168.1.50"},
                                  {.line = 4, .mac = "001122AABBC7", .address = "192.168.1.77"}},
                                 printers, subnets, false);
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(plans[0].row.line, 2u);
    EXPECT_EQ(plans[0].verdict, Verdict::Refused);
    EXPECT_EQ(plans[1].verdict, Verdict::Refused);
    EXPECT_EQ(plans[1].holder, 0u);
    EXPECT_EQ(plans[2].verdict, Verdict::NotFound);
}

} // namespace
} // namespace receiptnet::rollout

namespace receiptnet::rollout {
namespace {

// A printer answering at .50 whose settings name .52 (a move whose closing
// acknowledgement was lost): a new location sends no TCP/IP set, so it
// moves nowhere, and .52 being another printer's address refuses nothing.
TEST_F(PlanMatchingTest, OnlyATcpIpSetMovesAPrinter)
{
    // Printer 0 still answers at .50, but its settings now name .52, which printer 2 answers at.
    printers.at(0).IPAddress = "192.168.1.52";
    const RowPlan plan = matched({.mac = "001122AABBC0", .location = "Comptoir"});
    EXPECT_EQ(plan.verdict, Verdict::Configure);
    EXPECT_FALSE(plan.newAddress);
    EXPECT_EQ(plan.changes.size(), 1u);
}

} // namespace
} // namespace receiptnet::rollout
