#pragma once
// The full-screen input blocker over every canvas. One instance; a later copy destroys its object at
// once. It has no count: one Hide ends any number of Shows. Show and Hide do nothing before it exists.
//
// A watchdog ends a block that nobody ends: an advertisement SDK that never calls back must not leave
// the game untouchable. Each Show restarts it; after kWatchdogSeconds of real time the blocker hides.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Dorvane {

class BlockInputUI : public engine::Component {
    DORVANE_OBJECT(BlockInputUI, engine::Component)

public:
    // Longer than the ad service's own show timeout, so the service ends its shows first.
    static constexpr float kWatchdogSeconds = 150.0f;

    static BlockInputUI* Instance() { return _instance; }
    static void Show();
    static void Hide();
    // Sets the blocker's own object and each of its direct children active or inactive.
    void Toggle(bool isOn);
    bool IsOn() const;

    void Awake() override;
    void OnDestroy() override;

private:
    static BlockInputUI* _instance;
    engine::Tween watchdog;
};

}  // namespace Dorvane
