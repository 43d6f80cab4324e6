/*
 * Fades the saturation of the mesh renderers under this object once its character reports death.
 * Awake gathers the character and the renderers, Start subscribes to the death event, and OnDead
 * starts a single delayed tween over those renderers.
 */
#include "game/characters/EnemyDamageColorSetter.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"

namespace Dorvane::Characters {

void EnemyDamageColorSetter::Reflect(engine::TypeBuilder<EnemyDamageColorSetter>& t) {
    t.Field("m_DeathColorChangeStartDelay", &EnemyDamageColorSetter::m_DeathColorChangeStartDelay);
    t.Field("m_DeathColorChangeDuration", &EnemyDamageColorSetter::m_DeathColorChangeDuration);
}

void EnemyDamageColorSetter::Awake() {
    character.Reset(GetComponent<Character>());
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        renderers.emplace_back(renderer);
}

void EnemyDamageColorSetter::Start() {
    if (Character* body = character.Get()) death = body->OnDead.Subscribe([this](Character&) { OnDead(); });
}

void EnemyDamageColorSetter::OnDead() {
    // Dropping the subscription first means a repeated death event can't restart the fade.
    death = {};
    colourTween.Kill();
    // The tween gets its own copy of the weak references, and each is checked on every step
    // because a renderer may vanish during the delay or the fade.
    std::vector<engine::Ref<engine::MeshRenderer>> targets = renderers;
    colourTween = engine::Tweens::To<float>([] { return 1.0f; },
                                            [targets](float v) {
                                                for (const auto& held : targets)
                                                    if (engine::MeshRenderer* r = held.Get()) r->SetFloat("_Saturation", v);
                                            },
                                            0.0f, m_DeathColorChangeDuration)
                      .SetDelay(m_DeathColorChangeStartDelay)
                      .SetLink(Life());
}

}  // namespace Dorvane::Characters
