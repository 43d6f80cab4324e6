#pragma once
// A tiny HTTP server on 127.0.0.1 (a port the system picks) for web client tests, run on its own thread.
// Routes: "/ok" answers 200 with "hello", "/fail" 500, "/hang" reads the request and never answers;
// anything else 404.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace engine::device::testing {

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool Running() const { return listenFd >= 0; }
    int Port() const { return port; }
    std::string Url(const std::string& path) const;
    int RequestsSeen() const { return requests.load(); }

private:
    void Run();
    void Serve(int fd);

    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> requests{0};
    std::vector<int> hanging;  // touched by the server thread only, closed after it ends
    std::thread thread;
};

}  // namespace engine::device::testing
