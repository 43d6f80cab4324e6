#pragma once
// A tiny HTTP server on 127.0.0.1 (a port the system picks), run on its own thread, for tests of code that
// makes real requests. The route function picks each answer from the request path; a reply marked `hang`
// reads the request and never answers (the socket stays open until the server is destroyed).
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dorvane::testing {

struct HttpReply {
    std::string status;  // status line after "HTTP/1.1 "
    std::string body;
    std::string contentType;  // no Content-Type header when empty
    bool hang = false;

    static HttpReply Answer(std::string status, std::string body, std::string contentType = {}) {
        return {std::move(status), std::move(body), std::move(contentType), false};
    }
    static HttpReply Hang() { return {{}, {}, {}, true}; }
};

class LoopbackHttpServer {
public:
    using Routes = std::function<HttpReply(const std::string& path)>;

    explicit LoopbackHttpServer(Routes routes);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool Running() const { return listenFd >= 0; }
    int Port() const { return port; }
    std::string Url(const std::string& path) const;
    int RequestsSeen() const { return requests.load(); }
    // The request paths in the order they came.
    std::vector<std::string> Paths() const;
    // An address on which nothing listens (connection refused).
    static std::string ClosedPortUrl();

private:
    void Run();
    void Serve(int fd);

    Routes routes;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> requests{0};
    mutable std::mutex mutex;
    std::vector<std::string> paths;
    std::vector<int> hanging;  // touched by the server thread only, closed after it ends
    std::thread thread;
};

}  // namespace dorvane::testing
