/*
 * Switches a weapon's light part on and off and, for a laser sight, aims its beam and dot every
 * frame. Toggle changes the stored state and applies it; Hide only turns the object off, so
 * Reapply can bring the stored state back. Update casts separate rays for the dot and the beam,
 * and a flashlight needs neither.
 */
#include "game/player/kit/Laser.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/kit/GameServices.h"

namespace Tessaly::Brackwell {

void Laser::Reflect(engine::TypeBuilder<Laser>& t) {
    t.Field("m_Sprite", &Laser::m_Sprite)
        .Field("m_LaserType", &Laser::m_LaserType)
        .Field("m_Active", &Laser::m_Active)
        .Field("m_TurnOffWhileRunning", &Laser::m_TurnOffWhileRunning)
        .Field("m_TurnOffWhileAiming", &Laser::m_TurnOffWhileAiming)
        .Field("m_ToggleClip", &Laser::m_ToggleClip)
        .Field("m_LaserTransform", &Laser::m_LaserTransform)
        .Field("m_BeamThickness", &Laser::m_BeamThickness)
        .Field("m_BeamMaxDistance", &Laser::m_BeamMaxDistance)
        .Field("m_LaserPointParticle", &Laser::m_LaserPointParticle)
        .Field("m_FirePoint", &Laser::m_FirePoint)
        .Field("m_LayerMask", &Laser::m_LayerMask);
}

void Laser::Awake() {
    // The parent is remembered once here; Update takes the beam's direction from it and scales it,
    // and leaves the beam alone when there is none.
    if (m_LaserTransform) beamParent = m_LaserTransform->Parent();
}

void Laser::Toggle() {
    m_Active = !m_Active;
    // Applied before the sound, so the part still switches when no clip or audio service is
    // available.
    Reapply();
    if (m_ToggleClip.empty()) return;
    if (ServiceLocator* registry = ServiceLocator::Current())
        if (auto* audio = registry->TryGet<IAudioManagerService>()) audio->PlayOneShot(m_ToggleClip, m_ToggleAudioSettings);
}

void Laser::Reapply() {
    if (m_LaserTransform) m_LaserTransform->SetActive(m_Active);
}

void Laser::Hide() {
    if (m_LaserTransform) m_LaserTransform->SetActive(false);
}

void Laser::Update() {
    if (m_LaserType != LaserType::Lasersight || !m_LaserTransform) return;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
    if (!physics) return;
    if (m_FirePoint) {
        const engine::Transform& from = m_FirePoint->GetTransform();
        // The dot follows the fire point and the part's own layer mask, so it can land on
        // something other than what stops the beam.
        const auto dot = physics->RaycastSingle(from.Position(), from.Forward(), m_BeamMaxDistance, m_LayerMask);
        if (m_LaserPointParticle) {
            // The dot is hidden when nothing lies within the maximum distance, instead of staying
            // at its last point.
            m_LaserPointParticle->SetActive(dot.has_value());
            if (dot) m_LaserPointParticle->GetTransform().SetPosition(dot->point);
        }
    }
    if (!beamParent) return;
    // Clears bit 2 and leaves the others set, giving 0xFFFFFFFB.
    const std::uint32_t everythingButIgnored = ~(1u << kIgnoreRaycastLayer);
    const auto beam = physics->RaycastSingle(m_LaserTransform->GetTransform().Position(), beamParent->GetTransform().Forward(),
                                             m_BeamMaxDistance, everythingButIgnored);
    // A hit 10 units away gives a length of 50.
    const float length = beam ? beam->distance * kBeamLengthPerHitDistance : m_BeamMaxDistance;
    // Length goes on the z axis, thickness on the other two.
    beamParent->GetTransform().SetLocalScale({m_BeamThickness, m_BeamThickness, length});
}

}  // namespace Tessaly::Brackwell
