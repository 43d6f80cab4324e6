/*
 * Probes a web address to learn whether the internet can be reached and keeps the answer in static
 * state that callers can read without an instance. Awake registers the instance and Start launches
 * the first check. CheckConnection starts Probe as a routine, which sends the request, waits for
 * the answer and hands it to Finish. Disabling or destroying the component abandons a running
 * probe, so that later checks are not blocked.
 */
#include "framework/InternetReachabilityService.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"

#include <cmath>
#include <memory>
#include <optional>

namespace KorvaKit::Utilities {
namespace {

// Shared by all instances. The last result outlives the instance that obtained it and starts as
// unreachable until a probe succeeds.
struct Statics {
    bool isChecking = false;
    bool isInternetReachable = false;
    InternetReachabilityService* instance = nullptr;
};

// A function-local static is built on first use, so it does not depend on the order in which other
// statics are initialised.
Statics& S() {
    static Statics statics;
    return statics;
}

const engine::StaticResetRegistration g_reset{"KorvaKit.Utilities.InternetReachabilityService",
                                              [] { S() = Statics(); }};

engine::device::WebClient* Web() {
    engine::device::Services* services = engine::device::Current();
    return services ? services->web.get() : nullptr;
}

}  // namespace

void InternetReachabilityService::Reflect(engine::TypeBuilder<InternetReachabilityService>& t) {
    t.Field("m_ServiceUrl", &InternetReachabilityService::m_ServiceUrl);
    t.Field("m_TimeoutSeconds", &InternetReachabilityService::m_TimeoutSeconds);
}

void InternetReachabilityService::CheckConnection() {
    // One probe at a time: a call during a running check is dropped, and its caller can read that
    // check's result.
    if (S().isChecking) return;
    InternetReachabilityService* instance = S().instance;
    if (!instance || !instance->IsActiveAndEnabled()) {
        engine::log::Warning("InternetReachabilityService: no active instance to probe from");
        return;
    }
    // The handle is kept so that AbandonProbe can stop the routine.
    instance->probeRoutine = instance->StartRoutine(instance->Probe());
}

bool InternetReachabilityService::IsInternetReachable() { return S().isInternetReachable; }
bool InternetReachabilityService::IsChecking() { return S().isChecking; }
InternetReachabilityService* InternetReachabilityService::Instance() { return S().instance; }

// Trailing slashes are removed first, so a base address gives the same probe address with or
// without them.
std::string InternetReachabilityService::ProbeUrl() const {
    std::string url = m_ServiceUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + std::string(kProbePath);
}

// The most recently awakened instance takes over as the one that probes.
void InternetReachabilityService::Awake() { S().instance = this; }

void InternetReachabilityService::Start() { CheckConnection(); }

// A probe cut short by deactivation must not leave the static "checking" flag set for good.
void InternetReachabilityService::OnDisable() { AbandonProbe(); }

void InternetReachabilityService::OnDestroy() {
    AbandonProbe();
    // A newer instance may have registered since, and its entry must stay.
    if (S().instance == this) S().instance = nullptr;
}

void InternetReachabilityService::AbandonProbe() {
    // The flag belongs to this instance: one that is not probing must not clear the shared flag of
    // another's probe. The last known result is left untouched.
    if (!probing) return;
    StopRoutine(probeRoutine);
    if (requestId != 0) {
        if (auto* web = Web()) web->Cancel(requestId);
        requestId = 0;
    }
    probing = false;
    S().isChecking = false;
}

std::shared_ptr<std::optional<engine::device::WebResponse>> InternetReachabilityService::Send() {
    float timeout = m_TimeoutSeconds;
    // NaN, infinite, zero and negative timeouts are replaced by the default, so the request has a
    // finite limit.
    if (!std::isfinite(timeout) || timeout <= 0.0f) {
        engine::log::Error("InternetReachabilityService on '{}': m_TimeoutSeconds is {}, using {} s",
                           GetObject().Name(), timeout, kDefaultTimeoutSeconds);
        timeout = kDefaultTimeoutSeconds;
    }
    if (m_ServiceUrl.empty()) {
        engine::log::Error("InternetReachabilityService on '{}': m_ServiceUrl is empty; no probe sent",
                           GetObject().Name());
        return nullptr;
    }
    engine::device::WebClient* web = Web();
    if (!web) {
        engine::log::Warning("InternetReachabilityService: no web client installed; no probe sent");
        return nullptr;
    }
    // The callback holds its own share of the slot, so an answer arriving after the routine was
    // stopped still writes to live memory.
    auto answer = std::make_shared<std::optional<engine::device::WebResponse>>();
    requestId = web->Get(ProbeUrl(), static_cast<double>(timeout),
                         [answer](const engine::device::WebResponse& response) { *answer = response; });
    // An id of 0 means that no request is running, so there is no answer to wait for.
    return requestId != 0 ? answer : nullptr;
}

// A null response means nothing was sent: the flags are cleared but the previous result stands. An
// error response sets the result to unreachable.
void InternetReachabilityService::Finish(const engine::device::WebResponse* response) {
    requestId = 0;
    if (response) {
        if (response->ok) {
            S().isInternetReachable = true;
        } else {
            engine::log::Warning("NetworkError: {}", response->error);
            S().isInternetReachable = false;
        }
    }
    probing = false;
    S().isChecking = false;
}

// Kept flat: the wait is the routine's only suspension point.
engine::Routine InternetReachabilityService::Probe() {
    // Both flags go up before sending, and both exits below pass through Finish, which lowers them
    // again.
    S().isChecking = true;
    probing = true;
    std::shared_ptr<std::optional<engine::device::WebResponse>> answer = Send();
    if (!answer) {
        Finish(nullptr);
        co_return;
    }
    // The wait condition uses a plain pointer; the shared pointer in the coroutine frame keeps the
    // slot alive until the routine ends.
    const std::optional<engine::device::WebResponse>* slot = answer.get();
    engine::Until answered([slot] { return slot->has_value(); });
    co_await answered;
    Finish(&**answer);
}

}  // namespace KorvaKit::Utilities
