/*
 * Serves canned replies over HTTP on a loopback port from a single background thread. The
 * constructor binds, listens and starts Run, which accepts one client at a time and passes it to
 * Serve; Serve reads the path, records it, asks the routes for a reply and sends it. The recorded
 * paths are shared with the test's thread under the mutex, and the destructor stops the thread
 * before closing the sockets.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace dorvane::testing {
namespace {

// A loopback socket bound to a free port, or -1.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port was left at 0, so the system picks a free one at bind and getsockname reads back
    // which.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Reads the request head, for at most a second, and returns the path of its request line.
std::string ReadRequestPath(int fd, const std::atomic<bool>& stop) {
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    char buffer[2048];
    // Waits in slices of 10 ms, so a silent client holds up the destructor only briefly after stop
    // is set.
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline && !stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = request.find(' ');
    // For "GET /x HTTP/1.1" the spaces are at 3 and 6, which gives "/x". A head without two spaces
    // gives an empty path.
    const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    return end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
}

void SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send may take part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
        // hung up into an error instead of a SIGPIPE that would end the test program.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Routes routesIn) : routes(std::move(routesIn)) {
    const int fd = BindLoopback(port);
    if (fd < 0) return;
    if (::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    // Set before the thread starts, because Run reads it. After a failed bind or listen it is not
    // set and no thread runs.
    listenFd = fd;
    thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop = true;
    // The server thread adds to `hanging` without a lock, so it must have ended before the list is
    // walked.
    if (thread.joinable()) thread.join();
    for (int fd : hanging) ::close(fd);
    if (listenFd >= 0) ::close(listenFd);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::vector<std::string> LoopbackHttpServer::Paths() const {
    std::lock_guard lock(mutex);
    return paths;
}

std::string LoopbackHttpServer::ClosedPortUrl() {
    int freePort = 0;
    const int fd = BindLoopback(freePort);  // bound but never listening: connects are refused
    if (fd >= 0) ::close(fd);
    return "http://127.0.0.1:" + std::to_string(freePort);
}

void LoopbackHttpServer::Run() {
    while (!stop) {
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        const int client = ::accept(listenFd, nullptr, nullptr);
        if (client >= 0) Serve(client);
    }
}

void LoopbackHttpServer::Serve(int fd) {
    const std::string path = ReadRequestPath(fd, stop);
    {
        std::lock_guard lock(mutex);
        // Recorded before the reply goes out, so a client that has its answer finds its path in
        // Paths().
        paths.push_back(path);
    }
    ++requests;
    const HttpReply reply = routes(path);
    if (reply.hang) {
        // The socket stays open without an answer until the destructor closes it, which lets a
        // test see its client time out.
        hanging.push_back(fd);
        return;
    }
    std::string response = "HTTP/1.1 " + reply.status + "\r\n";
    if (!reply.contentType.empty()) response += "Content-Type: " + reply.contentType + "\r\n";
    response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    SendAll(fd, response);
    ::close(fd);
}

}  // namespace dorvane::testing
