/*
 * Get files a request under a new id, a route or Respond marks it answered, and Poll removes the
 * answered ones and runs their callbacks. No callback runs inside Get or Respond.
 */
#include "engine/device/RecordingWebClient.h"

#include <cmath>
#include <utility>

namespace engine::device {

WebRequestId RecordingWebClient::Get(const std::string& url, double timeoutSeconds, WebCallback callback) {
    // Ids start at 1, so 0 can mean refused. A refused request is not recorded.
    if (refuse || url.empty() || !std::isfinite(timeoutSeconds) || timeoutSeconds <= 0.0) return 0;
    const WebRequestId id = nextId++;
    requests.push_back(WebRequestRecord{id, url, timeoutSeconds});
    Waiting waiting;
    waiting.callback = std::move(callback);
    // The route is looked up once, here, so a later SetResponse does not answer a request already
    // pending.
    if (auto route = routes.find(url); route != routes.end()) {
        waiting.answered = true;
        waiting.response = route->second;
    }
    pending.emplace(id, std::move(waiting));
    return id;
}

void RecordingWebClient::Cancel(WebRequestId id) { pending.erase(id); }

void RecordingWebClient::Respond(WebRequestId id, WebResponse response) {
    auto it = pending.find(id);
    // An id that is unknown, cancelled or already delivered is ignored. A second answer before the
    // Poll replaces the first.
    if (it == pending.end()) return;
    it->second.answered = true;
    it->second.response = std::move(response);
}

void RecordingWebClient::Poll() {
    // Answers are collected before any callback runs, because a callback may call Get or Cancel
    // and change `pending` during the walk. A request made from a callback waits for the next
    // Poll, even if it has a route.
    std::vector<std::pair<WebCallback, WebResponse>> done;
    for (auto it = pending.begin(); it != pending.end();) {
        if (!it->second.answered) {
            ++it;
            continue;
        }
        done.emplace_back(std::move(it->second.callback), std::move(it->second.response));
        it = pending.erase(it);
    }
    for (auto& [callback, response] : done)
        if (callback) callback(response);
}

WebResponse RecordingWebClient::Ok(std::string body, long status) {
    WebResponse r;
    r.ok = true;
    r.status = status;
    r.body = std::move(body);
    return r;
}

WebResponse RecordingWebClient::Failure(long status, std::string error) {
    WebResponse r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

// Leaves `ok` and `status` at WebResponse's defaults, since no reply came.
WebResponse RecordingWebClient::Timeout() {
    WebResponse r;
    r.error = "Operation timed out";
    r.timedOut = true;
    return r;
}

}  // namespace engine::device
