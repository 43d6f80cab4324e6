#pragma once
// The full-screen input blocker over every canvas. One instance; a later copy destroys its object at
// once. It has no count: one Hide ends any number of Shows. Show and Hide do nothing before it exists.
#include "engine/core/Component.h"

namespace Dorvane {

class BlockInputUI : public engine::Component {
    DORVANE_OBJECT(BlockInputUI, engine::Component)

public:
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
};

}  // namespace Dorvane
