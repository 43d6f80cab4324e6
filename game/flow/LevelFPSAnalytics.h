#pragma once
// Reports the mission's frame rate, averaged over the last frameRange frames of unscaled time, with the
// device's platform when the mission is won.
#include "engine/core/Component.h"
#include "game/services/FPSCounter.h"

#include <optional>
#include <string>

namespace Dorvane::Analytics {

class LevelFPSAnalytics : public engine::Component {
    DORVANE_OBJECT(LevelFPSAnalytics, engine::Component)

public:
    int frameRange = 60;

    static void Reflect(engine::TypeBuilder<LevelFPSAnalytics>& t);
    void Start() override;
    void Update() override;

    // The operating system's description up to its first " /", trimmed, blanks as "_", at most 20
    // characters: "Android OS 11 / API-30" gives "Android_OS_11".
    static std::string PlatformText(const std::string& operatingSystem);
    float CurrentFPS() const { return _fpsCounter ? _fpsCounter->GetFPS() : 0.0f; }

private:
    void OnMissionCompleted();

    std::optional<Utilities::FPSCounter> _fpsCounter;
    int _levelNumber = 0;
};

}  // namespace Dorvane::Analytics
