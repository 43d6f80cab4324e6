#pragma once
// A body's reaction to a hit: a flinch animation (at most every 0.5 s), a flash of its renderers
// ("_OverrideAlbedo") and a short swell of its root. Presentation only; hit points are not touched.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

namespace Dorvane::Characters {

class HitEffect : public engine::Component {
    DORVANE_OBJECT(HitEffect, engine::Component)

public:
    static constexpr float HIT_ANIMATION_DELAY = 0.5f;

    engine::Color m_HitColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::AnimationCurve m_HitColorCurve;
    engine::Ref<engine::SceneObject> m_CharacterRoot;
    bool m_GetAllOnAwake = true;
    float m_OverrideColorDuration = 0.15f;
    engine::AnimationCurve m_GrowEase;
    float m_Grow = 0.0f;
    float m_GrowDuration = 0.15f;
    float m_FlashIntensity = 0.15f;

    // The kill camera (shooter kit) sets it while it follows the final bullet: no flash, no swell.
    static bool KillCameraActive;

    static void Reflect(engine::TypeBuilder<HitEffect>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlayHitEffect();
    void SetAnimationHitEffectAsActive(bool value) { _isAnimationHitEffectActive = value; }
    bool IsAnimationHitEffectActive() const { return _isAnimationHitEffectActive; }
    void GetMeshRenderers();

    bool IsFlashing() const { return _sequence.IsActive(); }

private:
    void UpdateOverrideColor();

    float _lastShownHitAnimationAt = 0.0f;
    bool shownHitAnimation = false;
    engine::Ref<engine::Animator> _animator;
    bool _isAnimationHitEffectActive = true;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    engine::Tween _sequence;
};

}  // namespace Dorvane::Characters
