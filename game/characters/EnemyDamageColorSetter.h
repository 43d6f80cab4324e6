#pragma once
// A dead enemy's colours fade to grey ("_Saturation" 1 to 0) after a short delay.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace Dorvane::Characters {

class Character;

class EnemyDamageColorSetter : public engine::Component {
    DORVANE_OBJECT(EnemyDamageColorSetter, engine::Component)

public:
    float m_DeathColorChangeStartDelay = 1.0f;  // seconds of scaled time
    float m_DeathColorChangeDuration = 1.0f;

    static void Reflect(engine::TypeBuilder<EnemyDamageColorSetter>& t);

    void Awake() override;
    void Start() override;

private:
    void OnDead();

    engine::Ref<Dorvane::Characters::Character> character;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    engine::Tween colourTween;
    engine::Subscription death;
};

}  // namespace Dorvane::Characters
