#pragma once
// A muzzle part: the barrel end where flashes appear, and the weapon's fire sound.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "game/player/kit/AttachmentBehaviours.h"

namespace Tessaly::Brackwell {

class Muzzle final : public MuzzleBehaviour {
    DORVANE_OBJECT(Muzzle, MuzzleBehaviour)

public:
    engine::Ref<engine::SceneObject> m_Socket;
    std::string m_Sprite;
    std::string m_AudioClipFire;
    // Template key of the flash made on every shot; it removes itself after playing.
    std::string m_PrefabFlashParticles;
    int m_FlashParticlesCount = 5;
    std::string m_PrefabFlashLight;
    float m_FlashLightDuration = 0.0f;
    engine::Vec3 m_FlashLightOffset{0.0f};

    static void Reflect(engine::TypeBuilder<Muzzle>& t);

    engine::SceneObject* GetSocket() const override { return m_Socket.Get(); }
    const std::string& GetSprite() const override { return m_Sprite; }
    const std::string& GetAudioClipFire() const override { return m_AudioClipFire; }
    const std::string& GetParticlesFire() const override { return m_PrefabFlashParticles; }
    int GetParticlesFireCount() const override { return m_FlashParticlesCount; }
    engine::SceneObject* GetFlashLight() const override { return flashLight.Get(); }
    float GetFlashLightDuration() const override { return m_FlashLightDuration; }
    void Effect() override;

    void Awake() override;

private:
    engine::Ref<engine::SceneObject> flashLight;
};

}  // namespace Tessaly::Brackwell
