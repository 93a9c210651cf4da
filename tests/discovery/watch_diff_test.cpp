// SPDX-License-Identifier: Apache-2.0
#include "discovery/watch_diff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace receiptnet;
using namespace receiptnet::discovery;

namespace {

// Builds a record for one answering printer. IP and IPAddress both get the same address, so moving
// a printer changes two fields and yields two Changed events. Only the address, MAC and Location
// vary between calls, so they are the only fields that can produce a Changed event here.
TPrinterInfo printer(const std::string& ip, const std::string& mac, const std::string& location = "Caisse")
{
    TPrinterInfo p;
    p.LocalIP = "127.0.0.1";
    p.IP = ip;
    p.IPAddress = ip;
    p.MACAddress = mac;
    p.ModelName = "TM-T88V";
    p.Location = location;
    return p;
}

// One event as a short line: "added KEY", "changed KEY FIELD OLD>NEW", "silent KEY".
std::string brief(const WatchEvent& e)
{
    // Renders each kind in the expected-string format. Changed shows the field name and its value
    // before and after, so one moved printer gives one line per field that differs.
    switch (e.kind) {
    case WatchEvent::Kind::Added: return "added " + e.key;
    case WatchEvent::Kind::Silent: return "silent " + e.key;
    case WatchEvent::Kind::Changed:
        return "changed " + e.key + " " + std::string(e.before.name) + " " + e.before.value + ">" + e.after.value;
    }
    // Reached only if kind holds a value outside the three enumerators; without it the function
    // would end without returning a string.
    return {};
}

// Each case lists passes and the events expected after each pass. The two lists are read by the
// same index, so expected needs an entry for every pass, even when that entry is an empty list
// meaning no news. capacity keeps its default except in the full-table case, which uses 2.
struct WatchCase {
    const char* name;
    std::vector<std::vector<TPrinterInfo>> passes; // who answered, pass by pass
    std::vector<std::vector<std::string>> expected; // the events after each pass
    std::size_t capacity = kMaxPrinters;
};

class WatchDiffPasses : public ::testing::TestWithParam<WatchCase> {};

TEST_P(WatchDiffPasses, ReportsWhatChangedSinceThePassBefore)
{
    const WatchCase& c = GetParam();
    // One WatchDiff serves all passes of a case, so it remembers what earlier passes heard. Each
    // pass's events are compared against that memory.
    WatchDiff diff(c.capacity);
    for (std::size_t pass = 0; pass < c.passes.size(); ++pass) {
        // WatchDiff receives pointers into the case's own vectors, not copies. The pointers stay
        // valid for the whole afterPass call because GetParam's case outlives the loop.
        std::vector<const TPrinterInfo*> heard;
        for (const TPrinterInfo& p : c.passes[pass])
            heard.push_back(&p);
        std::vector<std::string> got;
        for (const WatchEvent& e : diff.afterPass(heard))
            got.push_back(brief(e));
        EXPECT_EQ(got, c.expected[pass]) << "pass " << pass;
    }
}

const TPrinterInfo a = printer("127.0.0.2", "0026AB000001");
const TPrinterInfo b = printer("127.0.0.3", "0026AB000002");
const TPrinterInfo aMoved = printer("127.0.0.9", "0026AB000001");
const TPrinterInfo aElsewhere = printer("127.0.0.2", "0026AB000001", "Bar");
const TPrinterInfo noMac = printer("127.0.0.4", "");

// In these cases, one missed pass is not reported. A second missed pass in a row reports the
// printer silent, only once. A printer heard again after silence is added anew. Two rows with one
// MAC in a pass give a single added. Reordering the same printers gives no events.
INSTANTIATE_TEST_SUITE_P(
    Cases, WatchDiffPasses,
    ::testing::Values(
        WatchCase{"FirstPassAddsEveryone", {{a, b}}, {{"added 0026AB000001", "added 0026AB000002"}}},
        WatchCase{"NothingChangedSaysNothing", {{a, b}, {b, a}}, {{"added 0026AB000001", "added 0026AB000002"}, {}}},
        WatchCase{"LateArrivalIsAdded", {{a}, {a, b}}, {{"added 0026AB000001"}, {"added 0026AB000002"}}},
        WatchCase{"ChangedFieldWithOldAndNew", {{a}, {aElsewhere}},
                  {{"added 0026AB000001"}, {"changed 0026AB000001 Location Caisse>Bar"}}},
        WatchCase{"MovedPrinterIsAnAddressChange", {{a}, {aMoved}},
                  {{"added 0026AB000001"},
                   {"changed 0026AB000001 IP 127.0.0.2>127.0.0.9", "changed 0026AB000001 IPAddress 127.0.0.2>127.0.0.9"}}},
        WatchCase{"OneMissedPassIsNoNews", {{a, b}, {a}, {a, b}},
                  {{"added 0026AB000001", "added 0026AB000002"}, {}, {}}},
        WatchCase{"SilentAfterTwoPassesThenOnceOnly", {{a, b}, {a}, {a}, {a}},
                  {{"added 0026AB000001", "added 0026AB000002"}, {}, {"silent 0026AB000002"}, {}}},
        WatchCase{"BackAfterSilenceIsAddedAgain", {{b}, {}, {}, {b}},
                  {{"added 0026AB000002"}, {}, {"silent 0026AB000002"}, {"added 0026AB000002"}}},
        WatchCase{"NoMacFollowedByAddress", {{noMac}, {noMac}}, {{"added 127.0.0.4"}, {}}},
        WatchCase{"TwoRowsOfOnePrinterInAPass", {{a, aMoved}}, {{"added 0026AB000001"}}},
        // A full table forgets the printer heard least recently (a, at the
        // third pass), which is then new again when it comes back.
        WatchCase{"FullTableForgetsTheLeastRecentlyHeard",
                  {{a, b}, {b}, {noMac}, {a, noMac}},
                  {{"added 0026AB000001", "added 0026AB000002"}, {}, {"added 127.0.0.4"}, {"added 0026AB000001"}},
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

// Turns a whole pass's events into strings, keeping their order, so a test can compare or search
// them as one vector.
std::vector<std::string> briefs(const std::vector<WatchEvent>& events)
{
    std::vector<std::string> out;
    for (const WatchEvent& e : events)
        out.push_back(brief(e));
    return out;
}

// One host answers every pass with a new MAC, far past the table's bound,
// beside a printer heard every time: a printer that starts afterwards is
// still reported, and the steady one is still followed.
TEST(WatchDiff, ChurningMacsNeverCrowdOutANewPrinter)
{
    // The table holds four entries, but fifty passes each bring a new churn MAC, "EEEE100000" to
    // "EEEE100049". Every one of them must still be reported as added, while a is heard in every
    // pass.
    constexpr std::size_t kCapacity = 4;
    WatchDiff diff(kCapacity);
    for (int pass = 0; pass < 50; ++pass) {
        const TPrinterInfo churn = printer("127.0.0.9", "EEEE" + std::to_string(100000 + pass));
        EXPECT_THAT(briefs(diff.afterPass({&a, &churn})), ::testing::Contains("added " + churn.MACAddress))
            << "pass " << pass;
    }
    const TPrinterInfo churn = printer("127.0.0.9", "EEEE200000");
    const TPrinterInfo latecomer = printer("127.0.0.7", "0026AB000007");
    // The expected events follow the order the records were passed in: aElsewhere, then churn,
    // then latecomer. So a, still followed after the churn, reports its Location change.
    EXPECT_EQ(briefs(diff.afterPass({&aElsewhere, &churn, &latecomer})),
              (std::vector<std::string>{"changed 0026AB000001 Location Caisse>Bar", "added EEEE200000",
                                        "added 0026AB000007"}));
}

TEST(WatchDiff, AddedAndSilentCarryTheRecordAsHeard)
{
    WatchDiff diff;
    const TPrinterInfo p = printer("127.0.0.2", "0026AB000001", "Cuisine");
    const auto added = diff.afterPass({&p});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(recordFields(added[0].printer), recordFields(p));
    // The first empty pass is the single missed pass, which reports nothing. Only the second empty
    // pass yields Silent, and that event must still carry the record last heard, as recordFields
    // shows.
    diff.afterPass({});
    const auto silent = diff.afterPass({});
    ASSERT_EQ(silent.size(), 1u);
    EXPECT_EQ(recordFields(silent[0].printer), recordFields(p));
}

} // namespace
