/*
 * Runs the curl-backed web client against a small HTTP server on the loopback interface, and the
 * scripted client without any network. Get only starts a request and returns its id, or 0 when it
 * refuses; Poll moves transfers on and runs the callbacks. Fetch wraps this cycle for the curl
 * tests and records how often the callback ran, what it received and how long things took.
 */
#include "engine/base/Log.h"
#include "engine/device/CurlWebClient.h"
#include "engine/device/RecordingWebClient.h"

#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace engine::device {
namespace {

using Clock = std::chrono::steady_clock;
using dorvane::testing::HttpReply;

// "/ok" answers 200 with "hello", "/fail" 500, "/hang" reads the request and never answers; anything else 404.
HttpReply WebClientRoutes(const std::string& path) {
    if (path == "/hang") return HttpReply::Hang();
    if (path == "/ok") return HttpReply::Answer("200 OK", "hello", "text/plain");
    if (path == "/fail") return HttpReply::Answer("500 Internal Server Error", "broken", "text/plain");
    return HttpReply::Answer("404 Not Found", "no such page", "text/plain");
}

// Callbacks are counted instead of flagged, so a second one for the same request shows up.
struct Outcome {
    int calls = 0;
    WebResponse response;
    double seconds = 0.0;        // from Get to the callback
    double longestPoll = 0.0;    // the slowest single Poll() while waiting
};

// Polls like a frame loop (a few ms apart) until the callback has run or `limit` has passed.
Outcome Fetch(WebClient& client, const std::string& url, double timeoutSeconds, double limit = 3.0) {
    Outcome out;
    const auto start = Clock::now();
    const WebRequestId id = client.Get(url, timeoutSeconds, [&](const WebResponse& r) {
        ++out.calls;
        out.response = r;
        out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    });
    // An id of 0 means the request was refused and no callback will come.
    EXPECT_NE(id, 0u);
    // The limit keeps a request that never answers from hanging the test; calls then stays 0 and
    // the caller's check fails.
    while (out.calls == 0 && std::chrono::duration<double>(Clock::now() - start).count() < limit) {
        const auto before = Clock::now();
        client.Poll();
        out.longestPoll = std::max(out.longestPoll, std::chrono::duration<double>(Clock::now() - before).count());
        // Sleeps outside the measured span, so longestPoll holds only time spent in Poll.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < 3; ++i) client.Poll();  // nothing more may arrive
    return out;
}

// Each test gets its own server and client. The client is declared last and so destroyed first,
// while the server is still there.
class CurlWebClientTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without a
    // server.
    void SetUp() override { ASSERT_TRUE(server.Running()); }
    dorvane::testing::LoopbackHttpServer server{WebClientRoutes};
    CurlWebClient client;
};

TEST_F(CurlWebClientTest, SuccessCarriesStatusAndBody) {
    const Outcome out = Fetch(client, server.Url("/ok"), 3.0);
    ASSERT_EQ(out.calls, 1);
    EXPECT_TRUE(out.response.ok);
    EXPECT_EQ(out.response.status, 200);
    EXPECT_EQ(out.response.body, "hello");
    EXPECT_TRUE(out.response.error.empty());
    // A request stops counting as pending once its callback has run.
    EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(CurlWebClientTest, ErrorStatusIsAFailureWithTheStatus) {
    const Outcome out = Fetch(client, server.Url("/fail"), 3.0);
    ASSERT_EQ(out.calls, 1);
    EXPECT_FALSE(out.response.ok);
    EXPECT_EQ(out.response.status, 500);
    EXPECT_NE(out.response.error.find("500"), std::string::npos) << out.response.error;
    EXPECT_FALSE(out.response.timedOut);
}

TEST_F(CurlWebClientTest, SilentServerTimesOutAfterTheLimitWithoutBlockingPoll) {
    const double timeout = 0.4;
    const Outcome out = Fetch(client, server.Url("/hang"), timeout);
    ASSERT_EQ(out.calls, 1);
    EXPECT_FALSE(out.response.ok);
    EXPECT_TRUE(out.response.timedOut);
    // No reply ever came, so there is no HTTP status to report, unlike the 500 case above.
    EXPECT_EQ(out.response.status, 0);
    EXPECT_FALSE(out.response.error.empty());
    // With a timeout of 0.4 the callback must arrive between 0.39 and 1.9 seconds. The small
    // margin below allows for clock rounding, the large one above for a busy machine.
    EXPECT_GE(out.seconds, timeout - 0.01);
    EXPECT_LT(out.seconds, timeout + 1.5);
    // Each Poll only advances the transfer; a blocking one would take the whole timeout.
    EXPECT_LT(out.longestPoll, timeout / 2);
}

TEST_F(CurlWebClientTest, RefusedConnectionFailsWithErrorText) {
    // A port that was just free: nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind picks a free one. getsockname then reads it back before
    // the socket is closed.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);

    // The port is stored in network byte order and has to be converted for the URL.
    const Outcome out = Fetch(client, "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/runtime", 2.0);
    ASSERT_EQ(out.calls, 1);
    EXPECT_FALSE(out.response.ok);
    EXPECT_EQ(out.response.status, 0);
    EXPECT_FALSE(out.response.error.empty());
}

TEST_F(CurlWebClientTest, RequestsThatCannotBeMadeAreRefusedWithoutACallback) {
    LogCapture capture;
    int calls = 0;
    EXPECT_EQ(client.Get("", 3.0, [&](const WebResponse&) { ++calls; }), 0u);
    EXPECT_EQ(client.Get(server.Url("/ok"), 0.0, [&](const WebResponse&) { ++calls; }), 0u);
    // NaN compares false with every number, so a check such as "timeout <= 0" alone would let it
    // through.
    EXPECT_EQ(client.Get(server.Url("/ok"), std::nan(""), [&](const WebResponse&) { ++calls; }), 0u);
    // Gives a request that was queued in spite of its refusal the chance to show itself.
    client.Poll();
    EXPECT_EQ(calls, 0);
    // Each of the three refusals logs one line.
    EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST_F(CurlWebClientTest, CancelledRequestNeverCallsBack) {
    int calls = 0;
    // The short timeout makes sure that a cancelled request does not report its expiry either.
    const WebRequestId id = client.Get(server.Url("/hang"), 0.2, [&](const WebResponse&) { ++calls; });
    client.Poll();
    client.Cancel(id);
    EXPECT_EQ(client.Pending(), 0u);
    // Drives the same client again: it must still work after a cancel, and the old callback must
    // stay silent meanwhile.
    const Outcome later = Fetch(client, server.Url("/ok"), 3.0);
    EXPECT_EQ(later.calls, 1);
    EXPECT_EQ(calls, 0);
}

TEST(RecordingWebClient, AnswersOnlyAtPollAndOnlyWhatIsScripted) {
    RecordingWebClient web;
    // Only this address has an answer; the other request stays pending until Respond supplies one.
    web.SetResponse("https://example.test/runtime", RecordingWebClient::Ok("up"));
    std::vector<WebResponse> answers;
    web.Get("https://example.test/runtime", 3.0, [&](const WebResponse& r) { answers.push_back(r); });
    const WebRequestId silent = web.Get("https://example.test/other", 3.0, [&](const WebResponse& r) {
        answers.push_back(r);
    });
    EXPECT_TRUE(answers.empty());
    web.Poll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].body, "up");
    EXPECT_EQ(web.Pending(), 1u);
    web.Respond(silent, RecordingWebClient::Timeout());
    web.Poll();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].timedOut);
    // The list of requests keeps the answered ones too, unlike Pending.
    EXPECT_EQ(web.Requests().size(), 2u);
}

}  // namespace
}  // namespace engine::device
