#pragma once
// Test fake of the web client: keeps every request and answers what the test says, at the next Poll().
// A request with no scripted answer stays pending, like one to a server that never replies.
#include "engine/device/WebClient.h"

#include <map>
#include <string>
#include <vector>

namespace engine::device {

struct WebRequestRecord {
    WebRequestId id = 0;
    std::string url;
    double timeoutSeconds = 0.0;
};

class RecordingWebClient final : public WebClient {
public:
    WebRequestId Get(const std::string& url, double timeoutSeconds, WebCallback callback) override;
    void Cancel(WebRequestId id) override;
    void Poll() override;
    std::size_t Pending() const override { return pending.size(); }

    // Every request to `url` from now on gets `response`.
    void SetResponse(const std::string& url, WebResponse response) { routes[url] = std::move(response); }
    // Answers one pending request at the next Poll.
    void Respond(WebRequestId id, WebResponse response);
    // Makes Get() refuse requests, as when none can be created.
    void SetRefuseRequests(bool value) { refuse = value; }

    const std::vector<WebRequestRecord>& Requests() const { return requests; }

    static WebResponse Ok(std::string body, long status = 200);
    static WebResponse Failure(long status, std::string error);
    static WebResponse Timeout();

private:
    struct Waiting {
        WebCallback callback;
        bool answered = false;
        WebResponse response;
    };
    std::vector<WebRequestRecord> requests;
    std::map<WebRequestId, Waiting> pending;
    std::map<std::string, WebResponse> routes;
    WebRequestId nextId = 1;
    bool refuse = false;
};

}  // namespace engine::device
