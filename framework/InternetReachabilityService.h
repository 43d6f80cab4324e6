#pragma once
// Finds out once, at its first frame, whether the game's web service answers: one GET to m_ServiceUrl +
// "/runtime" over engine::device::Current()'s web client. The answer stays in a static flag for anyone to
// read. A timeout, an unreachable host or an HTTP error status count as unreachable and are logged with
// "NetworkError: "; a request that cannot be made leaves the flag as it was.
#include "engine/core/Component.h"
#include "engine/device/WebClient.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace KorvaKit::Utilities {

class InternetReachabilityService : public engine::Component {
    DORVANE_OBJECT(InternetReachabilityService, engine::Component)

public:
    static constexpr std::string_view kProbePath = "/runtime";
    static constexpr float kDefaultTimeoutSeconds = 3.0f;

    static void Reflect(engine::TypeBuilder<InternetReachabilityService>& t);

    // Starts a probe on the current instance unless one is in progress.
    static void CheckConnection();
    // False until a probe has finished; then its result.
    static bool IsInternetReachable();
    static bool IsChecking();
    // The last one created that is still alive.
    static InternetReachabilityService* Instance();

    // m_ServiceUrl with kProbePath appended (one slash between them).
    std::string ProbeUrl() const;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The web service's base address (content sets it; tests point it at a loopback server).
    std::string m_ServiceUrl;
    float m_TimeoutSeconds = kDefaultTimeoutSeconds;

private:
    engine::Routine Probe();
    // Sends the request; null when none could be made.
    std::shared_ptr<std::optional<engine::device::WebResponse>> Send();
    // Records the answer (none: the flag keeps its value) and ends the probe.
    void Finish(const engine::device::WebResponse* response);
    void AbandonProbe();

    engine::RoutineId probeRoutine;
    engine::device::WebRequestId requestId = 0;
    bool probing = false;
};

}  // namespace KorvaKit::Utilities
