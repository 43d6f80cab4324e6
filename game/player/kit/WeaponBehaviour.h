/*
 * Abstract base that joins a weapon's stored settings to the actions and queries a concrete weapon
 * must supply. Three settings live here as reflected fields with plain accessors; ammunition,
 * sounds and firing are pure virtual, so this class cannot be created by itself. The attachment
 * manager reads the equipped list through WeaponData(), and the animation event handler drives
 * EjectCasing().
 */
#pragma once
// The player's weapon as the action controller sees it (implemented by Weapon).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/progression/WeaponData.h"

#include <string>

namespace engine {
class Animator;
class AnimatorController;
}  // namespace engine

namespace Tessaly::Brackwell {

class WeaponAttachmentManagerBehaviour;

class WeaponBehaviour : public engine::Component {
    DORVANE_OBJECT(WeaponBehaviour, engine::Component)

public:
    // May be unset: WeaponAttachmentManager::Awake tests WeaponData() for null before asking it
    // for the equipped attachments.
    engine::Ref<Dorvane::Data::WeaponData> m_WeaponData;
    // Where projectiles appear.
    engine::Ref<engine::SceneObject> m_BulletSpawnPosition;
    // Fired only once aiming down the sights has completed.
    bool m_AimDownFire = false;

    // Inside this class the name WeaponData means this method, so the type of the same name has to
    // be written with its namespace.
    Dorvane::Data::WeaponData* WeaponData() const { return m_WeaponData.Get(); }
    void SetWeaponData(Dorvane::Data::WeaponData* data) { m_WeaponData = data; }
    engine::SceneObject* BulletSpawnPosition() const { return m_BulletSpawnPosition.Get(); }
    bool AimDownFire() const { return m_AimDownFire; }
    void SetAimDownFire(bool value) { m_AimDownFire = value; }

    // The names are plain strings, separate from the members: renaming a member does not rename
    // its reflected field.
    static void Reflect(engine::TypeBuilder<WeaponBehaviour>& t) {
        t.Field("m_WeaponData", &WeaponBehaviour::m_WeaponData)
            .Field("m_BulletSpawnPosition", &WeaponBehaviour::m_BulletSpawnPosition)
            .Field("m_AimDownFire", &WeaponBehaviour::m_AimDownFire);
    }

    virtual bool GetDisableTapToFire() const = 0;
    virtual float GetScopedAtPercentage() const = 0;
    // Returned by reference, as are the audio clip names below and the recoil data: an
    // implementation must return something that outlives the call, not a local.
    virtual const std::string& GetSpriteBody() const = 0;
    virtual float GetMultiplierMovementSpeed() const = 0;
    virtual const std::string& GetAudioClipHolster() const = 0;
    virtual const std::string& GetAudioClipUnholster() const = 0;
    virtual const std::string& GetAudioClipReload() const = 0;
    virtual const std::string& GetAudioClipReloadEmpty() const = 0;
    virtual const std::string& GetAudioClipReloadOpen() const = 0;
    virtual const std::string& GetAudioClipReloadInsert() const = 0;
    virtual const std::string& GetAudioClipReloadClose() const = 0;
    virtual const std::string& GetAudioClipFireEmpty() const = 0;
    virtual const std::string& GetAudioClipBoltAction() const = 0;
    virtual const std::string& GetAudioClipFire() const = 0;
    virtual int GetAmmunitionCurrent() const = 0;
    virtual int GetAmmunitionTotal() const = 0;
    virtual bool HasCycledReload() const = 0;
    virtual engine::Animator* GetAnimator() const = 0;
    virtual bool CanReloadAimed() const = 0;
    virtual bool IsAutomatic() const = 0;
    virtual bool HasAmmunition() const = 0;
    virtual bool IsFull() const = 0;
    virtual bool IsBoltAction() const = 0;
    virtual bool GetAutomaticallyReloadOnEmpty() const = 0;
    virtual float GetAutomaticallyReloadOnEmptyDelay() const = 0;
    virtual bool CanReloadWhenFull() const = 0;
    virtual float GetRateOfFire() const = 0;
    virtual float GetFieldOfViewMultiplierAim() const = 0;
    virtual float GetFieldOfViewMultiplierAimWeapon() const = 0;
    virtual engine::AnimatorController* GetAnimatorController() const = 0;
    // Gives the abstract manager, whose SetAttachments is the way to change the fitted parts from
    // outside.
    virtual WeaponAttachmentManagerBehaviour* GetAttachmentManager() const = 0;
    virtual void Fire(float spreadMultiplier) = 0;
    virtual void FireCompleted() = 0;
    virtual void Reload() = 0;
    virtual void FillAmmunition(int amount) = 0;
    virtual void SetSlideBack(int back) = 0;
    // Reached from WeaponAnimationEventHandler when the OnEjectCasing animation event arrives, so
    // an implementation must not assume it runs inside Fire.
    virtual void EjectCasing() = 0;
    virtual float GetFieldOfViewMultiplierBase() const = 0;
    virtual const Dorvane::Data::WeaponRecoilData& GetRecoilData() const = 0;
};

}  // namespace Tessaly::Brackwell
