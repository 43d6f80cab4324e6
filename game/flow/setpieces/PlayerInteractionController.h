#pragma once
// On the player: an "InteractionTrigger" collider stops the run, sends the player to the zone's standing
// position looking at its target and starts the zone at once; the zone's completion resumes the run.
// Leaving the trigger forgets the zone but does not cancel its task.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Collider;
}
namespace Dorvane::Interactions {
class InteractionZone;
}
namespace Dorvane::Characters::Behaviours::Player {

class PlayerMovementInterrupter;

class PlayerInteractionController : public engine::Component {
    DORVANE_OBJECT(PlayerInteractionController, engine::Component)

public:
    bool m_KeepLooking = false;

    static void Reflect(engine::TypeBuilder<PlayerInteractionController>& t);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Enters a zone as its trigger would (the trigger's collider: tagged, with a zone among its parents).
    void EnterTrigger(engine::Collider& trigger);
    void InteractionStart();
    void InteractionComplete();

    Interactions::InteractionZone* CurrentZone() const { return _interactionZone.Get(); }
    // Zones started and completed so far (what a test or the bot watches).
    int StartedCount() const { return startedCount; }
    int CompletedCount() const { return completedCount; }

private:
    std::shared_ptr<PlayerMovementInterrupter> _playerMovementInterrupter;
    engine::Ref<engine::Collider> _currentInteractionTrigger;
    engine::Ref<Interactions::InteractionZone> _interactionZone;
    int startedCount = 0;
    int completedCount = 0;
};

}  // namespace Dorvane::Characters::Behaviours::Player
