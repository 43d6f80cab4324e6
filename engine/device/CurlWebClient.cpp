/*
 * Runs HTTP GETs over one curl multi handle that moves only when Poll is called. Get configures an
 * easy handle and stores its Transfer in a map under a new id. Poll advances what is in the map,
 * turns finished transfers into a WebResponse, drops them and then runs their callbacks. Cancel
 * and the destructor drop transfers without calling back. A caller that stops polling gets no
 * answers, not even timeouts.
 */
#include "engine/device/CurlWebClient.h"

#include "engine/base/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::device {

namespace {

constexpr double kMaxTimeoutSeconds = 600.0;

// curl's global setup must come before any handle is made; call_once keeps it to one run however
// many clients are constructed.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl holds raw pointers to this object and to errorText, so it lives on the heap at a fixed
// address and must outlive its easy handle.
struct Transfer {
    WebRequestId id = 0;
    CURL* easy = nullptr;
    WebCallback callback;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// curl may call this many times per response, each time with the next piece. A piece that would
// pass the limit is not appended at all: with 16,777,000 bytes held, 300 more exceed 16,777,216
// and end the transfer, while 216 more still fit.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t->body.size() + bytes > CurlWebClient::kMaxBodyBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, bytes);
    return bytes;
}

// Moves the body out of the transfer, so it can run once per transfer. The body is handed over on
// failure too: a 404 gives ok false, the error "HTTP status 404" and whatever page the server
// sent. The status stays 0 when no response arrived.
WebResponse Finish(Transfer& t, CURLcode result) {
    WebResponse response;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    response.body = std::move(t.body);
    // Tested before the curl result, because stopping in Collect also yields a curl write error,
    // whose text would hide the real cause.
    if (t.tooLarge) {
        response.error = "response larger than " + std::to_string(CurlWebClient::kMaxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        response.error = t.errorText[0] != '\0' ? std::string(t.errorText) : std::string(curl_easy_strerror(result));
        response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    } else if (status < 200 || status > 299) {
        response.error = "HTTP status " + std::to_string(status);
    } else {
        response.ok = true;
    }
    return response;
}

}  // namespace

struct CurlWebClient::Impl {
    CURLM* multi = nullptr;
    std::map<WebRequestId, std::unique_ptr<Transfer>> transfers;
    WebRequestId nextId = 1;
    bool polling = false;

    // The order matters: the easy handle leaves the multi handle before it is cleaned up, and the
    // Transfer it points into is freed last.
    void Drop(std::map<WebRequestId, std::unique_ptr<Transfer>>::iterator it) {
        curl_multi_remove_handle(multi, it->second->easy);
        curl_easy_cleanup(it->second->easy);
        transfers.erase(it);
    }
};

CurlWebClient::CurlWebClient() : impl(std::make_unique<Impl>()) {
    GlobalInit();
    impl->multi = curl_multi_init();
    if (impl->multi == nullptr) log::Error("web: libcurl could not start; every request will be refused");
}

CurlWebClient::~CurlWebClient() {
    while (!impl->transfers.empty()) impl->Drop(impl->transfers.begin());
    if (impl->multi != nullptr) curl_multi_cleanup(impl->multi);
}

WebRequestId CurlWebClient::Get(const std::string& url, double timeoutSeconds, WebCallback callback) {
    if (url.empty()) {
        log::Error("web: GET with an empty URL refused");
        return 0;
    }
    if (!std::isfinite(timeoutSeconds) || timeoutSeconds <= 0.0) {
        log::Error("web: GET {} refused: the timeout must be a positive number of seconds", url);
        return 0;
    }
    if (impl->multi == nullptr) return 0;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        log::Error("web: GET {} refused: libcurl could not create a request", url);
        return 0;
    }
    auto transfer = std::make_unique<Transfer>();
    // Ids start at 1 because 0 means refused. A request refused further down still uses up its id.
    transfer->id = impl->nextId++;
    transfer->easy = easy;
    transfer->callback = std::move(callback);

    // Rounded up because curl reads 0 as no time limit: 0.0001 s becomes 1 ms instead of 0. The
    // cap turns 900 s into 600,000 ms and keeps the cast in range.
    const long timeoutMs = static_cast<long>(std::ceil(std::min(timeoutSeconds, kMaxTimeoutSeconds) * 1000.0));
    bool set = true;
    set = set && curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    // Stops curl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    set = set && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs) == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_USERAGENT, "Dorvane") == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect) == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()) == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText) == CURLE_OK;
    set = set && curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()) == CURLE_OK;
    // The easy handle is not in the map yet, so it is cleaned up here by hand; the Transfer goes
    // afterwards, when its unique_ptr leaves scope.
    if (!set || curl_multi_add_handle(impl->multi, easy) != CURLM_OK) {
        log::Error("web: GET {} refused: libcurl did not accept the request", url);
        curl_easy_cleanup(easy);
        return 0;
    }
    const WebRequestId id = transfer->id;
    impl->transfers.emplace(id, std::move(transfer));
    return id;
}

void CurlWebClient::Cancel(WebRequestId id) {
    auto it = impl->transfers.find(id);
    if (it != impl->transfers.end()) impl->Drop(it);
}

std::size_t CurlWebClient::Pending() const { return impl->transfers.size(); }

void CurlWebClient::Poll() {
    if (impl->polling || impl->multi == nullptr || impl->transfers.empty()) return;
    impl->polling = true;
    int running = 0;
    curl_multi_perform(impl->multi, &running);

    // Finished transfers are taken out first and called back after, so a callback may start or cancel others.
    std::vector<std::pair<WebCallback, WebResponse>> done;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer == nullptr) continue;
        // Copied out now, since the message is no longer valid once Drop removes the handle.
        const CURLcode result = message->data.result;
        auto it = impl->transfers.find(transfer->id);
        if (it == impl->transfers.end()) continue;
        WebResponse response = Finish(*transfer, result);
        if (!response.ok) log::Debug("web: request {} failed: {}", transfer->id, response.error);
        // From here the request is out of the map, so Pending no longer counts it and Cancel no
        // longer stops its callback.
        done.emplace_back(std::move(transfer->callback), std::move(response));
        impl->Drop(it);
    }
    // Cleared before the callbacks, so one that calls Poll itself gets a full nested round; the
    // results still to deliver are in this call's own list.
    impl->polling = false;
    for (auto& [callback, response] : done)
        if (callback) callback(response);
}

}  // namespace engine::device
