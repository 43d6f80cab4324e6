/*
 * Runs a small HTTP server on a background thread. The constructor binds and listens, Run accepts
 * one connection at a time, and Serve reads the request head, records its path and answers by
 * prefix. The recorded paths are shared with the caller's thread under the mutex. If binding or
 * listening fails, listenFd stays -1 and no thread starts.
 */
#include "ProbeTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace KorvaKit::testing {
namespace {

// A loopback socket bound to a free port, or -1.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port is left at 0, so bind lets the system choose one, and getsockname then writes the
    // choice back into the same address.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

ProbeTestServer::ProbeTestServer() {
    const int fd = BindLoopback(port);
    if (fd < 0) return;
    if (::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    listenFd = fd;
    thread = std::thread([this] { Run(); });
}

ProbeTestServer::~ProbeTestServer() {
    // The order matters: the thread must see the flag and be joined before its sockets are closed,
    // because Run and Serve use them without a lock.
    stop = true;
    if (thread.joinable()) thread.join();
    for (int fd : stalled) ::close(fd);
    if (listenFd >= 0) ::close(listenFd);
}

std::string ProbeTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::vector<std::string> ProbeTestServer::Paths() const {
    std::lock_guard lock(mutex);
    return paths;
}

std::string ProbeTestServer::ClosedPortUrl() {
    int freePort = 0;
    const int fd = BindLoopback(freePort);  // bound but never listening: connects are refused
    if (fd >= 0) ::close(fd);
    return "http://127.0.0.1:" + std::to_string(freePort);
}

void ProbeTestServer::Run() {
    while (!stop) {
        pollfd p{listenFd, POLLIN, 0};
        // The 10 ms timeout bounds how long a stop request can go unnoticed while no client
        // connects.
        if (::poll(&p, 1, 10) <= 0) continue;
        const int client = ::accept(listenFd, nullptr, nullptr);
        if (client >= 0) Serve(client);
    }
}

void ProbeTestServer::Serve(int fd) {
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline && !stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // For "GET /up/x HTTP/1.1" the spaces are at 3 and 9, which gives "/up/x". With fewer than two
    // spaces the path is empty, is still recorded, and gets the 503.
    const std::size_t start = request.find(' ');
    const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    const std::string path = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    {
        // Recorded before any answer goes out, so a client that has its response will find its
        // path in Paths().
        std::lock_guard lock(mutex);
        paths.push_back(path);
    }
    if (path.starts_with("/stall/")) {
        stalled.push_back(fd);
        return;
    }
    const std::string status = path.starts_with("/up/") ? "200 OK" : "503 Service Unavailable";
    const std::string response =
        "HTTP/1.1 " + status + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    // send may accept only part of the data, so the loop resumes at the unsent rest. MSG_NOSIGNAL
    // turns a closed peer into an error return instead of a SIGPIPE that would end the test
    // process.
    std::size_t sent = 0;
    while (sent < response.size()) {
        const ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace KorvaKit::testing
