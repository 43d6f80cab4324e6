#pragma once
// Polls the operating system's network state every m_UpdateIntervalInSecond seconds of unscaled time (a
// paused game keeps polling) and reports each change to the analytics catalogue.
#include "engine/core/Component.h"

namespace Dorvane::Utilities {

class NetworkReachability : public engine::Component {
    DORVANE_OBJECT(NetworkReachability, engine::Component)

public:
    float m_UpdateIntervalInSecond = 2.0f;

    bool IsReachable() const { return _isReachable; }

    static void Reflect(engine::TypeBuilder<NetworkReachability>& t);
    void Start() override;
    void Update() override;

private:
    void Poll();

    bool _isReachable = false;
    float _currentPassedTime = 0.0f;
    bool _hasAnalytics = false;
};

}  // namespace Dorvane::Utilities
