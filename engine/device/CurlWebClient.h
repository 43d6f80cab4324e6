#pragma once
// WebClient over libcurl's multi interface: every transfer advances inside Poll() without blocking the
// frame. Only http and https are followed; bodies past kMaxBodyBytes fail instead of filling memory.
#include "engine/device/WebClient.h"

#include <cstddef>
#include <memory>

namespace engine::device {

class CurlWebClient final : public WebClient {
public:
    static constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;

    CurlWebClient();
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    WebRequestId Get(const std::string& url, double timeoutSeconds, WebCallback callback) override;
    void Cancel(WebRequestId id) override;
    void Poll() override;
    std::size_t Pending() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine::device
