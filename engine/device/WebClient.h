#pragma once
// HTTP GET for the frame loop: Get() starts a request and returns at once; Poll() advances every request
// without waiting and calls back the ones that have finished. A callback runs only from Poll(), at most
// once per request.
#include <cstdint>
#include <functional>
#include <string>

namespace engine::device {

struct WebResponse {
    bool ok = false;     // a 2xx answer
    long status = 0;     // the HTTP status, 0 when no answer came
    std::string body;
    std::string error;   // empty when ok
    bool timedOut = false;
};

using WebCallback = std::function<void(const WebResponse&)>;
using WebRequestId = std::uint64_t;  // 0: the request could not be made

class WebClient {
public:
    virtual ~WebClient() = default;

    // Returns 0, logging why and never calling back, when the request cannot be created (empty URL,
    // a timeout that is not a positive number, ...). Otherwise the callback comes within about
    // `timeoutSeconds` of the first Poll().
    virtual WebRequestId Get(const std::string& url, double timeoutSeconds, WebCallback callback) = 0;
    // Drops the request; its callback is never called.
    virtual void Cancel(WebRequestId id) = 0;
    virtual void Poll() = 0;
    virtual std::size_t Pending() const = 0;
};

}  // namespace engine::device
