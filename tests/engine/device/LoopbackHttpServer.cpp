/*
 * A small HTTP server for tests, bound to the loopback interface on a port the system picks. The
 * constructor opens the socket and starts one thread; Run accepts connections on it and Serve
 * answers them one at a time. The destructor raises the stop flag, which both loops check, and
 * joins the thread before closing any sockets.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace engine::device::testing {

LoopbackHttpServer::LoopbackHttpServer() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port is known only after bind, so getsockname reads it back. The first failing call ends
    // the chain, and the object is left without a thread.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    // Set before the thread starts, because Run reads the socket at once.
    listenFd = fd;
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop = true;
    // The join comes before the closing: the thread uses the listening socket and the hanging list
    // without a lock.
    if (thread.joinable()) thread.join();
    for (int fd : hanging) ::close(fd);
    if (listenFd >= 0) ::close(listenFd);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void LoopbackHttpServer::Run() {
    while (!stop) {
        pollfd p{listenFd, POLLIN, 0};
        // Waits at most 10 ms at a time, so a stop is noticed soon.
        if (::poll(&p, 1, 10) <= 0) continue;
        const int client = ::accept(listenFd, nullptr, nullptr);
        if (client >= 0) Serve(client);
    }
}

void LoopbackHttpServer::Serve(int fd) {
    // Reads the request head, for at most a second.
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    char buffer[2048];
    // The head may arrive in pieces and ends at the first blank line.
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline && !stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    ++requests;
    const std::size_t start = request.find(' ');
    const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    // For "GET /ok HTTP/1.1" the spaces are at 3 and 7, which gives 3 characters from position 4:
    // "/ok". Without two spaces the path is empty and the answer is 404.
    const std::string path = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);

    if (path == "/hang") {
        // Kept open without a reply, so the client sees silence and not a closed connection. The
        // destructor closes it.
        hanging.push_back(fd);
        return;
    }
    std::string status = "404 Not Found";
    std::string body = "no such page";
    if (path == "/ok") {
        status = "200 OK";
        body = "hello";
    } else if (path == "/fail") {
        status = "500 Internal Server Error";
        body = "broken";
    }
    const std::string response = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    std::size_t sent = 0;
    while (sent < response.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone away into an error instead of a signal that would end the process.
        const ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace engine::device::testing
