#pragma once
// A laser sight or flashlight part. A laser sight draws its beam to the first thing it points at (length
// = hit distance × 5 for the authored beam mesh) and moves its dot there. Hiding while aiming or running
// never changes the toggled state, which Reapply restores.
#include "engine/core/Ref.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/AudioSettings.h"

#include <cstdint>

namespace Tessaly::Brackwell {

enum class LaserType { Lasersight = 0, Flashlight = 1 };

class Laser final : public LaserBehaviour {
    DORVANE_OBJECT(Laser, LaserBehaviour)

public:
    std::string m_Sprite;
    LaserType m_LaserType = LaserType::Lasersight;
    bool m_Active = true;
    bool m_TurnOffWhileRunning = true;
    bool m_TurnOffWhileAiming = true;
    std::string m_ToggleClip;
    AudioSettings m_ToggleAudioSettings;
    engine::Ref<engine::SceneObject> m_LaserTransform;
    float m_BeamThickness = 1.2f;
    float m_BeamMaxDistance = 500.0f;
    engine::Ref<engine::SceneObject> m_LaserPointParticle;
    engine::Ref<engine::SceneObject> m_FirePoint;
    std::uint32_t m_LayerMask = 0xFFFFFFFFu;

    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr float kBeamLengthPerHitDistance = 5.0f;

    static void Reflect(engine::TypeBuilder<Laser>& t);

    const std::string& GetSprite() const override { return m_Sprite; }
    bool GetTurnOffWhileRunning() const override { return m_TurnOffWhileRunning; }
    bool GetTurnOffWhileAiming() const override { return m_TurnOffWhileAiming; }
    void Toggle() override;
    void Reapply() override;
    void Hide() override;

    bool IsActive() const { return m_Active; }

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::SceneObject> beamParent;
};

}  // namespace Tessaly::Brackwell
