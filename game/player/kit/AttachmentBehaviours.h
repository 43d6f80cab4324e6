#pragma once
// The bases of a weapon's attachment parts. Each part object on a weapon model names the attachment
// asset it shows; the attachment manager picks the parts to show from the weapon's equipped list.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/AttachmentData.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace Tessaly::Brackwell {

// A part that stands for one attachment asset.
class AttachmentPartBehaviour : public engine::Component {
    DORVANE_OBJECT(AttachmentPartBehaviour, engine::Component)

public:
    engine::Ref<Dorvane::Data::AttachmentData> m_AttachmentData;

    virtual Dorvane::Data::AttachmentData* GetAttachmentData() const { return m_AttachmentData.Get(); }

    static void Reflect(engine::TypeBuilder<AttachmentPartBehaviour>& t) {
        t.Field("m_AttachmentData", &AttachmentPartBehaviour::m_AttachmentData);
    }
};

class ScopeBehaviour : public AttachmentPartBehaviour {
    DORVANE_OBJECT(ScopeBehaviour, AttachmentPartBehaviour)

public:
    virtual float GetMultiplierMouseSensitivity() const = 0;
    virtual float GetMultiplierSpread() const = 0;
    virtual engine::Vec3 GetOffsetAimingLocation() const = 0;
    virtual engine::Vec3 GetOffsetAimingRotation() const = 0;
    virtual float GetFieldOfViewMultiplierAim() const = 0;
    virtual float GetFieldOfViewMultiplierAimWeapon() const = 0;
    virtual const std::string& GetSprite() const = 0;
    virtual float GetSwayMultiplier() const = 0;
    virtual float GetWeaponScopeFOV() const = 0;
    virtual void OnAim() = 0;
    virtual void OnAimStop() = 0;
};

class MuzzleBehaviour : public AttachmentPartBehaviour {
    DORVANE_OBJECT(MuzzleBehaviour, AttachmentPartBehaviour)

public:
    virtual engine::SceneObject* GetSocket() const = 0;
    virtual const std::string& GetSprite() const = 0;
    virtual const std::string& GetAudioClipFire() const = 0;
    virtual const std::string& GetParticlesFire() const = 0;
    virtual int GetParticlesFireCount() const = 0;
    virtual engine::SceneObject* GetFlashLight() const = 0;
    virtual float GetFlashLightDuration() const = 0;
    virtual void Effect() = 0;
};

class LaserBehaviour : public AttachmentPartBehaviour {
    DORVANE_OBJECT(LaserBehaviour, AttachmentPartBehaviour)

public:
    virtual const std::string& GetSprite() const = 0;
    virtual bool GetTurnOffWhileRunning() const = 0;
    virtual bool GetTurnOffWhileAiming() const = 0;
    virtual void Toggle() = 0;
    virtual void Reapply() = 0;
    virtual void Hide() = 0;
};

class GripBehaviour : public AttachmentPartBehaviour {
    DORVANE_OBJECT(GripBehaviour, AttachmentPartBehaviour)

public:
    virtual const std::string& GetSprite() const = 0;
};

// Magazines are not attachments: the model carries one or more and the manager shows one.
class MagazineBehaviour : public engine::Component {
    DORVANE_OBJECT(MagazineBehaviour, engine::Component)

public:
    virtual int GetAmmunitionTotal() const = 0;
    virtual const std::string& GetSprite() const = 0;
    virtual void SetTotalAmmunition(int totalAmmunition) = 0;
};

}  // namespace Tessaly::Brackwell
