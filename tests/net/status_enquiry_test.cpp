// SPDX-License-Identifier: Apache-2.0
// The status enquiry against scripted peers over real TCP, inside the
// private network namespace the test runs in: what a peer sends besides
// the answers, and when, must not pass for an answer.

#include "net/status_enquiry.h"

#include "sim/file_descriptor.h"
#include "support/bytes.h"
#include "text/ipv4_text.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <thread>
#include <vector>

namespace receiptnet::net {
namespace {

using namespace std::chrono_literals;
using receiptnet::testing::bytes;

// What a peer does on its connection: it reads each 3-byte request and
// writes the reply given for it; one that streams writes `stream` over and
// over from the moment it accepts, whatever it is asked.
struct PeerScript {
    std::vector<ByteString> replies{};
    ByteString stream{};
};

class ScriptedPeer {
public:
    explicit ScriptedPeer(PeerScript script)
        : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address = ipv4::socketAddress(*ipv4::parse("127.0.0.1"), 0);
        socklen_t length = sizeof address;
        if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener_.get(), 1) != 0
            || ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        thread_ = std::jthread([this, script = std::move(script)] { serve(script); });
    }
    ~ScriptedPeer() { ::shutdown(listener_.get(), SHUT_RDWR); }

    std::uint16_t port() const { return port_; }

private:
    void serve(const PeerScript& script) const
    {
        const sim::FileDescriptor connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection)
            return;
        if (!script.stream.empty()) {
            while (::send(connection.get(), script.stream.data(), script.stream.size(), MSG_NOSIGNAL) > 0) {
            }
            return;
        }
        for (const ByteString& reply : script.replies) {
            char request[3];
            if (::recv(connection.get(), request, sizeof request, MSG_WAITALL) != sizeof request)
                return;
            ::send(connection.get(), reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        char rest[64];
        while (::recv(connection.get(), rest, sizeof rest, 0) > 0) {
        }
    }

    sim::FileDescriptor listener_;
    std::uint16_t port_ = 0;
    std::jthread thread_;
};

struct EnquiryCase {
    const char* name;
    PeerScript script;
    std::uint8_t answered;
    bool answersUnasked;
    bool ready;
};

// 0x12 is a status answer with no flag set; 0x1A the same with off-line.
// 0x35 opens a header-to-NUL block (no NUL follows here).
const EnquiryCase kEnquiryCases[] = {
    {"QuietPrinterAnsweringEachRequest", {{bytes({0x12}), bytes({0x12}), bytes({0x12}), bytes({0x12})}}, 4, false,
     true},
    {"BlockLeftOpenBeforeTheNextRequestIsDropped",
     {{bytes({0x12, 0x35, 'i', 'd'}), bytes({0x12}), bytes({0x12}), bytes({0x12})}}, 4, false, true},
    {"AnswerShapedByteBeforeTheRequestIsNoAnswer", {{bytes({0x12, 0x1A}), bytes({0x1A}), bytes({0x12}), bytes({0x12})}},
     1, true, true},
    {"PeerStreamingAnswerShapedBytes", {{}, ByteString(4096, '\x12')}, 1, true, true},
    {"PeerStreamingOtherBytes", {{}, ByteString(4096, '\x35')}, 0, false, true},
};

class StatusEnquiryTest : public ::testing::TestWithParam<EnquiryCase> {};

TEST_P(StatusEnquiryTest, TakesOnlyBytesReceivedAfterEachRequest)
{
    const EnquiryCase& c = GetParam();
    const ScriptedPeer peer(c.script);
    const StatusEnquiry enquiry = askRealTimeStatus("127.0.0.1", peer.port(), 300ms);
    EXPECT_LE(enquiry.answered, c.answered); // a stream may be caught before its first byte comes
    if (c.script.stream.empty()) {
        EXPECT_EQ(enquiry.answered, c.answered);
    }
    EXPECT_EQ(enquiry.answersUnasked, c.answersUnasked);
    EXPECT_EQ(enquiry.status.readyToPrint(), c.ready);
}

INSTANTIATE_TEST_SUITE_P(Peers, StatusEnquiryTest, ::testing::ValuesIn(kEnquiryCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::net
