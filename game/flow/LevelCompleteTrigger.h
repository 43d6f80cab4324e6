#pragma once
// Completes the mission when the player reaches it: the end of a set piece's path rather than a room.
// The player's on-rails run stops first.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/TriggerEventLauncher.h"

namespace Dorvane::Controllers {

class LevelCompleteTrigger : public engine::Component {
    DORVANE_OBJECT(LevelCompleteTrigger, engine::Component)

public:
    engine::Ref<KorvaKit::Utilities::TriggerEventLauncher> m_TriggerEventLauncher;

    static void Reflect(engine::TypeBuilder<LevelCompleteTrigger>& t);

    void Awake() override;
    // Back to the boot scene, through the game's scene loader (its transition, its one change at a
    // time, its reset of tweens and slow motion). False when refused or when there is no loader.
    bool RestartLevel();

private:
    void OnEntered(engine::Collider& other);
};

}  // namespace Dorvane::Controllers
