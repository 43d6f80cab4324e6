/*
 * Spawns a weapon's flash objects under its muzzle socket. Awake makes one light that is kept for
 * the component's life and handed out through GetFlashLight, while Effect makes a fresh particle
 * object on each call. Both do nothing without a socket or a template key.
 */
#include "game/player/kit/Muzzle.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"

namespace Tessaly::Brackwell {

void Muzzle::Reflect(engine::TypeBuilder<Muzzle>& t) {
    t.Field("m_Socket", &Muzzle::m_Socket)
        .Field("m_Sprite", &Muzzle::m_Sprite)
        .Field("m_AudioClipFire", &Muzzle::m_AudioClipFire)
        .Field("m_PrefabFlashParticles", &Muzzle::m_PrefabFlashParticles)
        .Field("m_FlashParticlesCount", &Muzzle::m_FlashParticlesCount)
        .Field("m_PrefabFlashLight", &Muzzle::m_PrefabFlashLight)
        .Field("m_FlashLightDuration", &Muzzle::m_FlashLightDuration)
        .Field("m_FlashLightOffset", &Muzzle::m_FlashLightOffset);
}

void Muzzle::Awake() {
    if (m_PrefabFlashLight.empty() || !m_Socket) return;
    engine::SceneObject* light = engine::Assets(GetWorld()).Instantiate(m_PrefabFlashLight, m_Socket.Get());
    // When the template yields no object, flashLight stays empty and GetFlashLight returns null,
    // so callers have to check it.
    if (!light) return;
    light->GetTransform().SetLocalPosition(m_FlashLightOffset);
    light->GetTransform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A shot never lights it.
    light->SetActive(false);
    flashLight = light;
}

void Muzzle::Effect() {
    if (m_PrefabFlashParticles.empty() || !m_Socket) return;
    engine::SceneObject* flash = engine::Assets(GetWorld()).Instantiate(m_PrefabFlashParticles, m_Socket.Get());
    if (!flash) return;
    // The particle system may sit on a child of the template's root, hence the search through
    // children; a template without one still leaves its object under the socket.
    if (auto* particles = flash->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
}

}  // namespace Tessaly::Brackwell
