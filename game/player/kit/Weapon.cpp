#include "game/player/kit/Weapon.h"

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/GameServices.h"
#include "game/player/kit/LightSource.h"
#include "game/player/kit/WeaponAttachmentManagerBehaviour.h"

#include <algorithm>
#include <cctype>

namespace Tessaly::Brackwell {

using Dorvane::Data::AttachmentData;

void Weapon::Reflect(engine::TypeBuilder<Weapon>& t) {
    t.Field("multiplierMovementSpeed", &Weapon::multiplierMovementSpeed)
        .Field("m_DebugBreakOnShoot", &Weapon::m_DebugBreakOnShoot)
        .Field("m_BulletMask", &Weapon::m_BulletMask)
        .Field("m_UseKillCam", &Weapon::m_UseKillCam)
        .Field("m_KillCamLayerMask", &Weapon::m_KillCamLayerMask)
        .Field("CrossHairType", &Weapon::CrossHairType)
        .Field("DefaultValue", &Weapon::DefaultValue)
        .Field("MinMaxScale", &Weapon::MinMaxScale)
        .Field("m_DamageFalloff", &Weapon::m_DamageFalloff)
        .Field("damageAmount", &Weapon::damageAmount)
        .Field("automatic", &Weapon::automatic)
        .Field("boltAction", &Weapon::boltAction)
        .Field("shotCount", &Weapon::shotCount)
        .Field("burstCount", &Weapon::burstCount)
        .Field("burstDelay", &Weapon::burstDelay)
        .Field("spread", &Weapon::spread)
        .Field("projectileImpulse", &Weapon::projectileImpulse)
        .Field("roundsPerMinutes", &Weapon::roundsPerMinutes)
        .Field("maxOutAmmo", &Weapon::maxOutAmmo)
        .Field("DisableTapToFire", &Weapon::DisableTapToFire)
        .Field("ScopedAtPercentage", &Weapon::ScopedAtPercentage)
        .Field("cycledReload", &Weapon::cycledReload)
        .Field("canReloadWhenFull", &Weapon::canReloadWhenFull)
        .Field("automaticReloadOnEmpty", &Weapon::automaticReloadOnEmpty)
        .Field("automaticReloadOnEmptyDelay", &Weapon::automaticReloadOnEmptyDelay)
        .Field("reloadTime", &Weapon::reloadTime)
        .Field("socketEjection", &Weapon::socketEjection)
        .Field("canReloadAimed", &Weapon::canReloadAimed)
        .Field("fieldOfViewMultiplierBase", &Weapon::fieldOfViewMultiplierBase)
        .Field("AimDownFireDelay", &Weapon::m_AimDownFireDelay)
        .Field("AimDownReleaseDelay", &Weapon::m_AimDownReleaseDelay)
        .Field("prefabCasing", &Weapon::prefabCasing)
        .Field("prefabProjectile", &Weapon::prefabProjectile)
        .Field("prefabKillCamProjectile", &Weapon::prefabKillCamProjectile)
        .Field("controller", &Weapon::controller)
        .Field("spriteBody", &Weapon::spriteBody)
        .Field("audioClipHolster", &Weapon::audioClipHolster)
        .Field("audioClipUnholster", &Weapon::audioClipUnholster)
        .Field("audioClipReload", &Weapon::audioClipReload)
        .Field("audioClipReloadEmpty", &Weapon::audioClipReloadEmpty)
        .Field("audioClipReloadOpen", &Weapon::audioClipReloadOpen)
        .Field("audioClipReloadInsert", &Weapon::audioClipReloadInsert)
        .Field("audioClipReloadClose", &Weapon::audioClipReloadClose)
        .Field("audioClipFireEmpty", &Weapon::audioClipFireEmpty)
        .Field("audioClipBoltAction", &Weapon::audioClipBoltAction);
}

const std::string& Weapon::weaponName() const {
    static const std::string kNone;
    return WeaponData() ? WeaponData()->DisplayName : kNone;
}

void Weapon::Awake() {
    animator = GetComponent<engine::Animator>();
    attachmentManager = GetComponent<WeaponAttachmentManagerBehaviour>();
    if (ServiceLocator* registry = ServiceLocator::Current())
        if (auto* gameMode = registry->TryGet<IGameModeService>()) {
            characterBehaviour = gameMode->GetPlayerCharacter();
            if (characterBehaviour)
                if (engine::VirtualCamera* camera = characterBehaviour->GetVCameraWorld()) playerCamera = &camera->GetObject();
        }
}

void Weapon::Start() {
    ApplyUpgrades();
    if (WeaponData()) recoilData = WeaponData()->RecoilData;
    GetEquippedAttachments();
    if (maxOutAmmo) ammunitionCurrent = GetAmmunitionTotal();
    ApplyFlashlightRule();
}

void Weapon::EnsureAttachmentManager() {
    if (!attachmentManager) attachmentManager = GetComponent<WeaponAttachmentManagerBehaviour>();
}

void Weapon::SetStats(const Dorvane::Data::StatData& stats) {
    damageAmount = stats.Damage;
    roundsPerMinutes = stats.RoundsPerMinute;
    spread = stats.Spread;
    fieldOfViewMultiplierBase = stats.FovMultiplier;
}

void Weapon::ApplyUpgrades() {
    Dorvane::Data::WeaponData* data = WeaponData();
    if (!data) {
        engine::log::Error("{}: Weapon.m_WeaponData: not set; the weapon keeps its authored stats", GetObject().Path());
        return;
    }
    const Dorvane::Data::UpgradableStats tier = data->GetCurrentLevelUpgrades();
    automatic = data->IsAutomatic;
    burstDelay = data->DelayBetweenBurst;
    shotCount = data->ShotCount;
    burstCount = data->BurstCount;
    SetStats(tier.Stats);
    EnsureAttachmentManager();
    if (attachmentManager) attachmentManager->SetAttachments(data->GetEquipedAttachmentData());
    GetEquippedAttachments();
    if (magazineBehaviour) magazineBehaviour->SetTotalAmmunition(tier.Stats.TotalAmmunition);
}

void Weapon::GetEquippedAttachments() {
    if (!attachmentManager) return;
    scopeBehaviour = attachmentManager->GetEquippedScope();
    magazineBehaviour = attachmentManager->GetEquippedMagazine();
    muzzleBehaviour = attachmentManager->GetEquippedMuzzle();
    laserBehaviour = attachmentManager->GetEquippedLaser();
    gripBehaviour = attachmentManager->GetEquippedGrip();
}

void Weapon::SetTemporaryAttachment(AttachmentData* attachment) {
    EnsureAttachmentManager();
    if (!attachment || !attachmentManager || !WeaponData()) return;
    std::vector<AttachmentData*> list = WeaponData()->GetEquipedAttachmentData();
    auto same = std::find_if(list.begin(), list.end(), [&](const AttachmentData* a) { return a && a->Type == attachment->Type; });
    if (same != list.end()) list.erase(same);
    list.push_back(attachment);
    attachmentManager->SetAttachments(list);
}

const std::string& Weapon::GetAudioClipFire() const {
    static const std::string kNone;
    return muzzleBehaviour ? muzzleBehaviour->GetAudioClipFire() : kNone;
}

int Weapon::GetAmmunitionTotal() const { return magazineBehaviour ? magazineBehaviour->GetAmmunitionTotal() : 0; }

bool Weapon::IsFull() const { return ammunitionCurrent == GetAmmunitionTotal(); }

float Weapon::GetFieldOfViewMultiplierAim() const {
    return scopeBehaviour ? scopeBehaviour->GetFieldOfViewMultiplierAim() : 1.0f;
}

float Weapon::GetFieldOfViewMultiplierAimWeapon() const {
    return scopeBehaviour ? scopeBehaviour->GetFieldOfViewMultiplierAimWeapon() : 1.0f;
}

void Weapon::FillAmmunition(int amount) {
    if (!magazineBehaviour) return;
    const int total = magazineBehaviour->GetAmmunitionTotal();
    ammunitionCurrent = amount == 0 ? total : std::clamp(ammunitionCurrent + amount, 0, total);
}

void Weapon::Reload() {
    if (animator) animator->SetBool(kBoolReloading, true);
    const std::string& clip = HasAmmunition() ? audioClipReload : audioClipReloadEmpty;
    // Cleaned up once played: every reload would otherwise leave its audio object behind.
    if (ServiceLocator* registry = ServiceLocator::Current())
        if (auto* audio = registry->TryGet<IAudioManagerService>()) audio->PlayOneShot(clip, AudioSettings(1.0f, 0.0f, true));
    if (!animator) return;
    const char* state = cycledReload ? kStateReloadOpen : HasAmmunition() ? kStateReload : kStateReloadEmpty;
    animator->Play(state, 0, 0.0f);
}

void Weapon::SetSlideBack(int back) {
    if (animator) animator->SetBool(kBoolSlideBack, back != 0);
}

void Weapon::Fire(float) {
    if (!muzzleBehaviour || !playerCamera) return;
    if (animator) animator->Play(kStateFire, 0, 0.0f);
    ammunitionCurrent = std::clamp(ammunitionCurrent - 1, 0, GetAmmunitionTotal());
    if (ammunitionCurrent == 0) SetSlideBack(1);
    muzzleBehaviour->Effect();
}

bool Weapon::IsDarkSceneName(const std::string& sceneName) {
    std::string lower = sceneName;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("night") != std::string::npos || lower.find("dark") != std::string::npos ||
           lower.find("indoor") != std::string::npos;
}

void Weapon::ApplyFlashlightRule() {
    for (const engine::Scene* scene : GetWorld().Scenes()) {
        if (scene == &GetWorld().PersistentScene()) continue;
        if (IsDarkSceneName(scene->Name())) return;
    }
    if (!laserBehaviour) return;
    if (LightSource* light = laserBehaviour->GetComponentInChildren<LightSource>()) light->GetObject().SetActive(false);
}

}  // namespace Tessaly::Brackwell
