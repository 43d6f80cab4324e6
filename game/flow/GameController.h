#pragma once
// The process-wide controller on the first persistent object: one instance (a later copy destroys its
// object at once), 60 frames a second, survives every scene load and switches on its configured objects.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace Dorvane {

class GameController : public engine::Component {
    DORVANE_OBJECT(GameController, engine::Component)

public:
    static constexpr int kTargetFrameRate = 60;

    static GameController* Instance;

    std::vector<engine::Ref<engine::SceneObject>> m_EnableObjectsOnCreation;

    static void Reflect(engine::TypeBuilder<GameController>& t);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Dorvane
