#pragma once
// The player's weapon: turns its WeaponData into live numbers (the saved tier's stats with the equipped
// attachments' bonuses, the shot and burst settings, the magazine size), equips the attachment parts on
// the model, holds the ammunition and plays its reload. The armory preview uses the same component for
// its stats and parts only.
#include "engine/anim/AnimationCurve.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "game/player/kit/CrosshairType.h"
#include "game/player/kit/WeaponBehaviour.h"

#include "engine/events/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Dorvane::Characters {
class DamageReceiver;
}

namespace Tessaly::Brackwell {

class CharacterBehaviour;
class GripBehaviour;
class LaserBehaviour;
class MagazineBehaviour;
class MuzzleBehaviour;
class ScopeBehaviour;
class IGameModeService;
struct KillShotCase;
namespace Legacy {
class ProjectilePool;
}

using Interface::CrosshairType;

class Weapon final : public WeaponBehaviour {
    DORVANE_OBJECT(Weapon, WeaponBehaviour)

public:
    static constexpr const char* kStateFire = "Fire";
    static constexpr const char* kStateReload = "Reload";
    static constexpr const char* kStateReloadEmpty = "Reload Empty";
    static constexpr const char* kStateReloadOpen = "Reload Open";
    static constexpr const char* kBoolReloading = "Reloading";
    static constexpr const char* kBoolSlideBack = "Slide Back";

    // ---- authored ----
    float multiplierMovementSpeed = 1.0f;
    bool m_DebugBreakOnShoot = false;
    std::uint32_t m_BulletMask = 0xFFFFFFFFu;
    bool m_UseKillCam = false;
    std::uint32_t m_KillCamLayerMask = 0xFFFFFFFFu;
    CrosshairType CrossHairType = CrosshairType::DefaultFourSided;
    float DefaultValue = 50.0f;
    engine::Vec2 MinMaxScale{40.0f, 200.0f};
    engine::AnimationCurve m_DamageFalloff = engine::AnimationCurve::Constant(0.0f, 100.0f, 1.0f);
    int damageAmount = 10;
    bool automatic = false;
    bool boltAction = false;
    int shotCount = 1;
    int burstCount = 1;
    float burstDelay = 1.0f;
    float spread = 0.25f;
    float projectileImpulse = 400.0f;
    int roundsPerMinutes = 200;
    bool maxOutAmmo = false;
    bool DisableTapToFire = false;
    float ScopedAtPercentage = 1.0f;
    bool cycledReload = false;
    bool canReloadWhenFull = true;
    bool automaticReloadOnEmpty = false;
    float automaticReloadOnEmptyDelay = 0.25f;
    float reloadTime = 1.0f;
    engine::Ref<engine::SceneObject> socketEjection;
    bool canReloadAimed = true;
    float fieldOfViewMultiplierBase = 1.0f;
    float m_AimDownFireDelay = 0.15f;
    float m_AimDownReleaseDelay = 0.0f;
    std::string prefabCasing;
    std::string prefabProjectile;
    std::string prefabKillCamProjectile;
    engine::Ref<engine::AnimatorController> controller;
    std::string spriteBody;
    std::string audioClipHolster;
    std::string audioClipUnholster;
    std::string audioClipReload;
    std::string audioClipReloadEmpty;
    std::string audioClipReloadOpen;
    std::string audioClipReloadInsert;
    std::string audioClipReloadClose;
    std::string audioClipFireEmpty;
    std::string audioClipBoltAction;

    // Raised for every pellet once its projectile is set up: the body part its ray found (null for none)
    // and whether the shot's damage would kill through it.
    engine::Event<Weapon, Dorvane::Characters::DamageReceiver*, bool> OnFiredAtDamageReceiver;

    static void Reflect(engine::TypeBuilder<Weapon>& t);

    Weapon();
    ~Weapon() override;

    // ---- the shot ----
    // A new kill-camera projectile, or one from the pool (a new one without a pool).
    engine::SceneObject* GetProjectileObject(bool usingKillCam);
    // The spread offsets of one shot's pellets, before the camera turns them: even pellets at random in
    // the spread, odd ones mirrored through the aim point from the pellet before.
    static std::vector<engine::Vec2> PelletOffsets(int count, float spreadSize);
    Legacy::ProjectilePool* GetProjectilePool() const { return pool.get(); }

    // ---- operations ----
    // Recomputes the stats from the data asset: tier stats with attachment bonuses, the shot and burst
    // settings, the attachment parts and the magazine size. The ammunition in the magazine is kept.
    void ApplyUpgrades();
    void GetEquippedAttachments();
    // Shows one attachment on the model without equipping it; stats and magazine stay as they are.
    void SetTemporaryAttachment(Dorvane::Data::AttachmentData* attachment);
    void SetStats(const Dorvane::Data::StatData& stats);
    void SetDamage(int damage) { damageAmount = damage; }
    void SetRecoilData(const Dorvane::Data::WeaponRecoilData& data) { recoilData = data; }

    int BurstCount() const { return burstCount; }
    float BurstDelay() const { return burstDelay; }
    float AimDownFireDelay() const { return m_AimDownFireDelay; }
    float AimDownReleaseDelay() const { return m_AimDownReleaseDelay; }
    float ReloadTime() const { return reloadTime; }
    const std::string& weaponName() const;
    int GetDamage() const { return damageAmount; }
    float GetSpread() const { return spread; }
    int GetShotCount() const { return shotCount; }
    engine::SceneObject* GetPlayerCamera() const { return playerCamera.Get(); }
    // The camera shots are aimed from; found through the player character when the weapon wakes.
    void SetPlayerCamera(engine::SceneObject* camera) { playerCamera = camera; }
    ScopeBehaviour* GetEquippedScope() const { return scopeBehaviour.Get(); }
    MuzzleBehaviour* GetEquippedMuzzle() const { return muzzleBehaviour.Get(); }
    LaserBehaviour* GetEquippedLaser() const { return laserBehaviour.Get(); }
    GripBehaviour* GetEquippedGrip() const { return gripBehaviour.Get(); }
    MagazineBehaviour* GetEquippedMagazine() const { return magazineBehaviour.Get(); }

    // Scene names that keep a weapon's flashlight on.
    static bool IsDarkSceneName(const std::string& sceneName);

    // ---- WeaponBehaviour ----
    bool GetDisableTapToFire() const override { return DisableTapToFire; }
    float GetScopedAtPercentage() const override { return ScopedAtPercentage; }
    const std::string& GetSpriteBody() const override { return spriteBody; }
    float GetMultiplierMovementSpeed() const override { return multiplierMovementSpeed; }
    const std::string& GetAudioClipHolster() const override { return audioClipHolster; }
    const std::string& GetAudioClipUnholster() const override { return audioClipUnholster; }
    const std::string& GetAudioClipReload() const override { return audioClipReload; }
    const std::string& GetAudioClipReloadEmpty() const override { return audioClipReloadEmpty; }
    const std::string& GetAudioClipReloadOpen() const override { return audioClipReloadOpen; }
    const std::string& GetAudioClipReloadInsert() const override { return audioClipReloadInsert; }
    const std::string& GetAudioClipReloadClose() const override { return audioClipReloadClose; }
    const std::string& GetAudioClipFireEmpty() const override { return audioClipFireEmpty; }
    const std::string& GetAudioClipBoltAction() const override { return audioClipBoltAction; }
    const std::string& GetAudioClipFire() const override;
    int GetAmmunitionCurrent() const override { return ammunitionCurrent; }
    int GetAmmunitionTotal() const override;
    bool HasCycledReload() const override { return cycledReload; }
    engine::Animator* GetAnimator() const override { return animator.Get(); }
    bool CanReloadAimed() const override { return canReloadAimed; }
    bool IsAutomatic() const override { return automatic; }
    bool HasAmmunition() const override { return ammunitionCurrent > 0; }
    bool IsFull() const override;
    bool IsBoltAction() const override { return boltAction; }
    bool GetAutomaticallyReloadOnEmpty() const override { return automaticReloadOnEmpty; }
    float GetAutomaticallyReloadOnEmptyDelay() const override { return automaticReloadOnEmptyDelay; }
    bool CanReloadWhenFull() const override { return canReloadWhenFull; }
    float GetRateOfFire() const override { return static_cast<float>(roundsPerMinutes); }
    float GetFieldOfViewMultiplierAim() const override;
    float GetFieldOfViewMultiplierAimWeapon() const override;
    engine::AnimatorController* GetAnimatorController() const override { return controller.Get(); }
    WeaponAttachmentManagerBehaviour* GetAttachmentManager() const override { return attachmentManager.Get(); }
    void Fire(float spreadMultiplier) override;
    void FireCompleted() override;
    void Reload() override;
    void FillAmmunition(int amount) override;
    void SetSlideBack(int back) override;
    void EjectCasing() override;
    float GetFieldOfViewMultiplierBase() const override { return fieldOfViewMultiplierBase; }
    const Dorvane::Data::WeaponRecoilData& GetRecoilData() const override { return recoilData; }

    void Awake() override;
    void Start() override;

private:
    void EnsureAttachmentManager();
    KillShotCase KillShotStanding(Dorvane::Characters::DamageReceiver* receiver) const;
    void ApplyFlashlightRule();

    engine::Ref<engine::Animator> animator;
    engine::Ref<WeaponAttachmentManagerBehaviour> attachmentManager;
    int ammunitionCurrent = 0;
    engine::Ref<ScopeBehaviour> scopeBehaviour;
    engine::Ref<MagazineBehaviour> magazineBehaviour;
    engine::Ref<MuzzleBehaviour> muzzleBehaviour;
    engine::Ref<LaserBehaviour> laserBehaviour;
    engine::Ref<GripBehaviour> gripBehaviour;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<engine::SceneObject> playerCamera;
    Dorvane::Data::WeaponRecoilData recoilData;
    std::unique_ptr<Legacy::ProjectilePool> pool;
};

}  // namespace Tessaly::Brackwell
