#pragma once
// A tiny HTTP server on 127.0.0.1 (a port the system picks), on its own thread, for the connectivity probe.
// The first path segment picks the answer: "/up/..." 200, "/stall/..." never answers, anything else 503.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KorvaKit::testing {

class ProbeTestServer {
public:
    ProbeTestServer();
    ~ProbeTestServer();
    ProbeTestServer(const ProbeTestServer&) = delete;
    ProbeTestServer& operator=(const ProbeTestServer&) = delete;

    bool Running() const { return listenFd >= 0; }
    std::string Url(const std::string& path) const;
    std::vector<std::string> Paths() const;
    // An address on which nothing listens (connection refused).
    static std::string ClosedPortUrl();

private:
    void Run();
    void Serve(int fd);

    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::vector<std::string> paths;
    std::vector<int> stalled;  // server thread only; closed after it ends
    std::thread thread;
};

}  // namespace KorvaKit::testing
