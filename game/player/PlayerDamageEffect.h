#pragma once
// The hit flash of the heads-up display: each hit on the player fades in a full-screen overlay with the
// image of its damage type, pulses the red inner vignette (or, at low health, keeps it pulsing), shakes
// the camera and plays the hit sound. A hit within the first 0.1 s of a running flash is part of it; a
// later one replaces it. Everything runs on scaled time.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/UniqueListeners.h"
#include "engine/tween/Tween.h"
#include "framework/SerializableDictionary.h"
#include "game/flow/MissionCharacter.h"

#include <string>

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace Dorvane::Characters::Behaviours::Player {

class PlayerHealth;

class PlayerDamageEffect final : public engine::Component {
    DORVANE_OBJECT(PlayerDamageEffect, engine::Component)

public:
    // One overlay image per damage type.
    using DamageEffect = KorvaKit::Utilities::SerializableDictionary<DamageType, engine::Ref<engine::Image>>;

    static constexpr float kFlashIn = 0.1f;
    static constexpr float kPulseAlpha = 0.35f;
    static constexpr float kPulseHalf = 0.3f;
    static constexpr float kHold = 1.0f;
    static constexpr float kHoldCritical = 3.0f;
    static constexpr float kFadeOut = 1.0f;
    static constexpr float kFadeOutCritical = 2.0f;
    static constexpr float kScopingStopDelay = 0.5f;
    static constexpr float kScopingStopFade = 2.0f;

    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::Image> m_InnerImage;
    float m_CriticalHealthPercentage = 0.4f;
    engine::Vec2 m_CriticalAlphaRange{0.2f, 0.6f};
    DamageEffect m_DamageEffect;
    std::string m_HitSFX;
    float m_ShakeAmplitude = 1.5f;
    float m_ShakeRoughness = 8.0f;
    float m_ShakeFadeOut = 0.4f;
    engine::Vec3 m_ShakeRotation{1.0f, 1.0f, 1.0f};
    engine::Vec3 m_ShakeRotationCritical{2.0f, 2.0f, 2.0f};
    engine::Vec3 m_ShakePosition{0.1f, 0.1f, 0.1f};

    static void Reflect(engine::TypeBuilder<PlayerDamageEffect>& t);

    void Start() override;
    void OnDestroy() override;

    void OnPlayerDamageReceived(int damageAmount, DamageType damageType);
    void OnScoping(bool value);
    void ShowCriticalHealthEffect();

    bool IsFlashRunning() const { return _sequence.IsActive(); }
    bool ShowsCriticalEffect() const { return _showCriticalEffect; }
    engine::Image* DamageImage() const { return _damageImage.Get(); }

private:
    // The vignette's tweens are kept under this target so a new pulse or a completed flash stops them.
    const void* VignetteTarget() const { return &_showCriticalEffect; }
    void RestartVignette();

    engine::Ref<PlayerHealth> _playerHealth;
    bool _canKillSequence = true;
    engine::Sequence _sequence;
    // The slow fade after scoping stops mid-flash; a new flash ends it so it cannot pull the new
    // overlay down early.
    engine::Tween _scopingFade;
    engine::Ref<engine::Image> _damageImage;
    bool _showCriticalEffect = false;
    engine::UniqueListeners listeners;
};

}  // namespace Dorvane::Characters::Behaviours::Player
