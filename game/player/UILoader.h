#pragma once
// Loads the mission's heads-up-display scene beside the mission scene.
#include "engine/core/Component.h"

namespace Dorvane {

class UILoader : public engine::Component {
    DORVANE_OBJECT(UILoader, engine::Component)

public:
    void Start() override;

private:
    engine::Routine Load();
};

}  // namespace Dorvane
