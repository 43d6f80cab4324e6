#pragma once
// The third-person view between fights: the equipped character's model, seen from behind, for the run
// along the path; it blends back into the first-person view as the player nears the next spot.
//
// The mission's reveal waits for the model (the scene loader's hold count). A model that cannot be
// created still releases the hold: the player then stays in first person.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/base/Math.h"

namespace engine {
class SceneObject;
}

namespace Dorvane::Characters::Behaviours::Player {

namespace Skin {
class PlayerModelLoader;
}

class ThirdPersonBehaviour : public engine::Component {
    DORVANE_OBJECT(ThirdPersonBehaviour, engine::Component)

public:
    static ThirdPersonBehaviour* Instance;

    // The holder of the weapon models; placed under the model's hand once it is in.
    engine::Ref<engine::SceneObject> GunHolder;

    static void Reflect(engine::TypeBuilder<ThirdPersonBehaviour>& t);

    // The load ended with a model (Init ran) / without one (first person only).
    bool HasModel() const { return hasModel; }
    bool IsHoldingReveal() const { return holdingReveal; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    void OnModelFailed();
    void ReleaseReveal();

    engine::Ref<Skin::PlayerModelLoader> _playerModelLoader;
    engine::Vec3 _meshStartingPosition{0.0f};
    bool holdingReveal = false;
    bool hasModel = false;
};

}  // namespace Dorvane::Characters::Behaviours::Player
