/*
 * Drives the reachability probe first against a recording web client and then, over libcurl,
 * against a loopback server. The probe's result and its in-progress flag are read through static
 * functions, while the request belongs to a component that starts it on its first frame. Tests
 * therefore create the object, step frames that poll the device services before the world, supply
 * or await an answer, and read the statics. Because those statics outlive a world, they are reset
 * before each test and before each case of the real-request table.
 */
#include "framework/InternetReachabilityService.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/CurlWebClient.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/RecordingWebClient.h"
#include "engine/device/Services.h"

#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace KorvaKit::Utilities {
namespace {

using Probe = InternetReachabilityService;
using engine::device::RecordingWebClient;
using dorvane::testing::HttpReply;
using dorvane::testing::LoopbackHttpServer;

// The first path segment picks the answer: "/up/..." 200, "/stall/..." never answers, anything else 503.
HttpReply ProbeRoutes(const std::string& path) {
    // The probe appends "/runtime" to its base address, so "/up" arrives here as "/up/runtime" and
    // matches the prefix with its closing slash.
    if (path.starts_with("/stall/")) return HttpReply::Hang();
    return HttpReply::Answer(path.starts_with("/up/") ? "200 OK" : "503 Service Unavailable", "ok");
}

class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetAllStatics();
        engine::device::SetCurrent(&fakes.services);
    }
    // Runs before the members are destroyed, so the global pointer is taken back while the
    // services it points to still exist.
    void TearDown() override { engine::device::SetCurrent(nullptr); }

    // Creates the probe's object; its first frame sends the request.
    Probe& Create(const std::string& url, float timeout = Probe::kDefaultTimeoutSeconds) {
        engine::SceneObject& object = world.CreateObject("Reachability");
        Probe* probe = object.AddComponent<Probe>();
        // Setting the fields after AddComponent is early enough, because they are first needed
        // when the probe starts on the next frame.
        probe->m_ServiceUrl = url;
        probe->m_TimeoutSeconds = timeout;
        return *probe;
    }
    // One frame as the app runs it: the device services are polled, then the world steps.
    void Frame() {
        fakes.services.Poll(world.GetTime().UnscaledTime());
        world.Frame(1.0 / 60.0);
    }
    int NetworkErrors() const {
        int n = 0;
        // The comparison adds 1 or 0, so this counts the lines that begin with the prefix, not
        // those that mention it somewhere.
        for (const engine::LogLine& line : log.Lines()) n += line.text.starts_with("NetworkError: ");
        return n;
    }

    engine::World world;
    engine::device::RecordingServices fakes = engine::device::MakeRecordingServices();
    engine::LogCapture log;
};

TEST_F(ProbeTest, SendsOneGetToTheRuntimePathWithAThreeSecondTimeout) {
    // The address ends in a slash on purpose: the request below must contain one slash before
    // "runtime", not two.
    Create("https://service.example/");
    EXPECT_FALSE(Probe::IsChecking()) << "the probe starts at the first frame";
    Frame();
    EXPECT_TRUE(Probe::IsChecking());
    Probe::CheckConnection();  // one is in progress: nothing more
    Frame();
    ASSERT_EQ(fakes.web->Requests().size(), 1u);
    EXPECT_EQ(fakes.web->Requests()[0].url, "https://service.example/runtime");
    EXPECT_EQ(fakes.web->Requests()[0].timeoutSeconds, 3.0);
    EXPECT_FALSE(Probe::IsInternetReachable()) << "false before the first answer";

    fakes.web->Respond(fakes.web->Requests()[0].id, RecordingWebClient::Ok("up"));
    // Two frames go by before the result is read, so the test does not depend on which of them
    // delivers the answer.
    Frame();
    Frame();
    EXPECT_TRUE(Probe::IsInternetReachable());
    EXPECT_FALSE(Probe::IsChecking());
}

TEST_F(ProbeTest, ARequestThatCannotBeMadeKeepsTheLastAnswer) {
    Create("https://service.example");
    Frame();
    fakes.web->Respond(fakes.web->Requests()[0].id, RecordingWebClient::Ok("up"));
    Frame();
    Frame();
    ASSERT_TRUE(Probe::IsInternetReachable());

    fakes.web->SetRefuseRequests(true);
    // No frame runs before the checks, so a refused request has to clear the in-progress flag
    // within this call. It is not treated as an answer: the earlier true stays and no NetworkError
    // line is logged.
    Probe::CheckConnection();
    EXPECT_TRUE(Probe::IsInternetReachable());
    EXPECT_FALSE(Probe::IsChecking()) << "a later CheckConnection may probe again";
    EXPECT_EQ(NetworkErrors(), 0);
}

TEST_F(ProbeTest, EmptyUrlIsReportedByFieldAndSendsNothing) {
    Create("");
    Frame();
    EXPECT_TRUE(fakes.web->Requests().empty());
    EXPECT_TRUE(log.Contains("m_ServiceUrl is empty", engine::LogLevel::Error));
    EXPECT_FALSE(Probe::IsChecking());
}

TEST_F(ProbeTest, DeactivationMidProbeCancelsItAndAllowsANewOne) {
    Probe& probe = Create("https://service.example");
    Frame();
    ASSERT_TRUE(Probe::IsChecking());
    probe.GetObject().SetActive(false);
    // The flag is static and would outlive the cancelled request. Left set, it would turn each
    // later CheckConnection into a no-op, as a call during a running probe is ignored.
    EXPECT_FALSE(Probe::IsChecking());
    EXPECT_EQ(fakes.web->Pending(), 0u) << "the request was cancelled";
    probe.GetObject().SetActive(true);
    Probe::CheckConnection();
    // The recorder keeps the cancelled request in its list, so the count is two, and the second
    // was sent without waiting for a frame.
    EXPECT_EQ(fakes.web->Requests().size(), 2u);
}

// Real requests over libcurl to a loopback server; frames keep ticking while they run.
class LoopbackProbeTest : public ProbeTest {
protected:
    void SetUp() override {
        ProbeTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no case is tried without a
        // server.
        ASSERT_TRUE(server.Running());
        // Replaces the client inside the services already installed by the base SetUp, so the
        // pointer given to SetCurrent stays valid.
        fakes.services.web = std::make_unique<engine::device::CurlWebClient>();
    }
    // Frames a few ms apart until the probe has finished (at most `limit` seconds of wall clock).
    void RunProbe(const std::string& url, float timeout = Probe::kDefaultTimeoutSeconds, double limit = 2.0) {
        Create(url, timeout);
        // The probe is not yet checking before its first frame; without this step the loop below
        // would end at once.
        Frame();
        const auto start = std::chrono::steady_clock::now();
        // The default limit of 2 seconds is shorter than the probe's default 3 second timeout. A
        // request that hangs with that timeout thus leaves the loop still checking, and the test
        // fails instead of passing late.
        while (Probe::IsChecking() &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Frame();
    }
    LoopbackHttpServer server{ProbeRoutes};
};

TEST_F(LoopbackProbeTest, OutcomesOfARealRequest) {
    struct Case {
        const char* name;
        std::string url;
        float timeout;
        bool reachable;
    };
    // The stalled case has its own 0.3 second timeout so that it ends by timing out well inside
    // the limit of RunProbe.
    const Case cases[] = {
        {"answering server", server.Url("/up"), Probe::kDefaultTimeoutSeconds, true},
        {"error status", server.Url("/down"), Probe::kDefaultTimeoutSeconds, false},
        {"closed port", LoopbackHttpServer::ClosedPortUrl(), Probe::kDefaultTimeoutSeconds, false},
        {"stalled server", server.Url("/stall"), 0.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world and one log. Without the reset, the true from the first case
        // could pass for a later result, and without the clear, NetworkErrors would add up over
        // the cases.
        engine::ResetAllStatics();
        log.Clear();
        RunProbe(c.url, c.timeout);
        EXPECT_FALSE(Probe::IsChecking());
        EXPECT_EQ(Probe::IsInternetReachable(), c.reachable);
        EXPECT_EQ(NetworkErrors(), c.reachable ? 0 : 1);
    }
    const auto paths = server.Paths();
    // Four cases but three paths, since the closed port never reaches this server.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], "/up/runtime");
}

}  // namespace
}  // namespace KorvaKit::Utilities
