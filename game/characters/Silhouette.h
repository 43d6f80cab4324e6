#pragma once
// An outline colour drawn through walls on an enemy ("_SilhouetteColor" on each of its renderers), faded
// in when the enemy matters (at once, when its room is reached or when it is alerted) and out when it
// dies or runs to another room; a fleeing enemy's outline comes back when that room is reached.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace Dorvane::Characters {

class SilhouetteEffect : public engine::Component {
    DORVANE_OBJECT(SilhouetteEffect, engine::Component)

public:
    engine::Color m_SilhouetteColor{1.0f, 0.2f, 0.1f, 1.0f};

    static void Reflect(engine::TypeBuilder<SilhouetteEffect>& t);

    void Awake() override;
    void Start() override;

    void SetColor(const engine::Color& color);
    void SetAlpha(float alpha);
    engine::Color GetColor() const { return m_SilhouetteColor; }
    float GetAlpha() const { return m_SilhouetteColor.a; }
    // Collects the mesh renderers under the enemy again.
    virtual void GetMeshRenderers();

protected:
    void Apply();
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
};

// The same effect on the renderers its enemy model lists, taken at the first frame.
class SilhouetteEffectRemastered : public SilhouetteEffect {
    DORVANE_OBJECT(SilhouetteEffectRemastered, SilhouetteEffect)

public:
    static void Reflect(engine::TypeBuilder<SilhouetteEffectRemastered>&) {}
    void Awake() override {}
    void Start() override;
    void GetMeshRenderers() override;
};

class SilhouetteActivator : public engine::Component {
    DORVANE_OBJECT(SilhouetteActivator, engine::Component)

public:
    enum class ActivationType : std::int32_t { Start = 0, RoomReached = 1, Alerted = 2 };

    ActivationType m_ActivateAt = ActivationType::Alerted;
    float m_ActivationDelay = 0.0f;
    float m_ActivationDuration = 0.3f;
    float m_DeactivationDelay = 0.0f;
    float m_DeactivationDuration = 0.3f;

    static void Reflect(engine::TypeBuilder<SilhouetteActivator>& t);
    void Awake() override;
    void Start() override;
    void SetActivationType(ActivationType at) { m_ActivateAt = at; }

private:
    void Activate();
    void Deactivate();
    void FadeTo(float alpha, float delay, float duration);

    engine::Ref<SilhouetteEffect> effect;
    engine::Color startColor;
    engine::Tween fade;
};

struct SilhouetteTweens {
    static engine::Tween DoFade(SilhouetteEffect& effect, float targetAlpha, float duration);
    static engine::Tween DoColor(SilhouetteEffect& effect, const engine::Color& target, float duration);
};

}  // namespace Dorvane::Characters
