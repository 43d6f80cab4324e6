/*
 * Builds an enemy from its data records when it wakes or when EnsureSetUp is called earlier,
 * whichever comes first. EnemyConfig picks the records and three stateless helpers apply them: the
 * skin helper places the model, the gun helper looks inside that model for holders and aim
 * constraints, and the stat helper sets health and accuracy. The model must therefore exist before
 * the gun step. NpcSkin reuses the skin helper alone, for characters that need only a body.
 */
#include "game/characters/EnemyConfig.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "framework/HelperPose.h"
#include "game/characters/Armor.h"
#include "game/characters/Health.h"

#include <algorithm>

namespace Dorvane::Characters {

void AimIkValues::Reflect(engine::TypeBuilder<AimIkValues>& t) {
    t.Field("AimWeight", &AimIkValues::AimWeight);
    t.Field("AimOffset", &AimIkValues::AimOffset);
}

void EnemyWeaponData::Reflect(engine::TypeBuilder<EnemyWeaponData>& t) {
    t.Field("AnimatorController", &EnemyWeaponData::AnimatorController);
    t.Field("GunWeapon", &EnemyWeaponData::GunWeapon);
    t.Field("SpineIk", &EnemyWeaponData::SpineIk);
    t.Field("Spine1Ik", &EnemyWeaponData::Spine1Ik);
    t.Field("NeckIk", &EnemyWeaponData::NeckIk);
    t.Field("RightHandIk", &EnemyWeaponData::RightHandIk);
}

void EnemySkinData::Reflect(engine::TypeBuilder<EnemySkinData>& t) {
    t.Field("m_EnemyModelPrefab", &EnemySkinData::m_EnemyModelPrefab);
}

void EnemyStats::Reflect(engine::TypeBuilder<EnemyStats>& t) {
    t.Field("EnemySkinData", &EnemyStats::EnemySkinData);
    t.Field("EnemyWeaponData", &EnemyStats::EnemyWeaponData);
    t.Field("MaxHealth", &EnemyStats::MaxHealth);
    t.Field("Accuracy", &EnemyStats::Accuracy);
}

void GunHoldersList::GunHolder::Reflect(engine::TypeBuilder<GunHolder>& t) {
    t.Field("Weapon", &GunHolder::Weapon);
    t.Field("Holder", &GunHolder::Holder);
}

void GunHoldersList::Reflect(engine::TypeBuilder<GunHoldersList>& t) { t.Field("m_GunHolders", &GunHoldersList::m_GunHolders); }

// The first entry for the weapon wins, so a duplicate further down is ignored. A matching entry
// whose Holder is empty returns null without the error below.
engine::SceneObject* GunHoldersList::GetHolder(const EnemyWeaponData* weapon) const {
    for (const GunHolder& entry : m_GunHolders)
        if (entry.Weapon.Get() == weapon) return entry.Holder.Get();
    engine::log::Error("{}: no gun holder for weapon \"{}\" (m_GunHolders)", KorvaKit::Utilities::Helper::FullObjectPath(GetObject()),
                       weapon ? weapon->Id() : std::string("none"));
    return nullptr;
}

void EnemyModel::Reflect(engine::TypeBuilder<EnemyModel>& t) {
    t.Field("Animator", &EnemyModel::Animator);
    t.Field("Renderers", &EnemyModel::Renderers);
    t.Field("GunHoldersList", &EnemyModel::GunHoldersList);
    t.Field("Spine", &EnemyModel::Spine);
    t.Field("Spine1", &EnemyModel::Spine1);
    t.Field("Neck", &EnemyModel::Neck);
    t.Field("RightHand", &EnemyModel::RightHand);
}

// Clears the list first, so calling it again replaces the entries instead of doubling them.
void EnemyModel::GetMeshRenderers() {
    Renderers.clear();
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true)) Renderers.emplace_back(renderer);
}

// The gun, the accuracy and the set-up flag are left out because EnsureSetUp fills them at run
// time.
void EnemyConfig::Reflect(engine::TypeBuilder<EnemyConfig>& t) {
    t.Field("m_DefaultSkin", &EnemyConfig::m_DefaultSkin);
    t.Field("m_ActiveSkin", &EnemyConfig::m_ActiveSkin);
    t.Field("m_Weapon", &EnemyConfig::m_Weapon);
    t.Field("m_Stats", &EnemyConfig::m_Stats);
    t.Field("m_ArmorsEquipped", &EnemyConfig::m_ArmorsEquipped);
}

void EnemyConfig::Awake() { EnsureSetUp(); }

void EnemyConfig::EnsureSetUp() {
    if (setUp) return;
    // Set before the work starts, so a call that comes back here during set-up returns at once
    // instead of placing things twice.
    setUp = true;
    EnemyStats* stats = m_Stats.Get();
    // The order of choice is the active skin, then the stats record's skin, then m_DefaultSkin,
    // which the skin helper falls back on when this is null.
    EnemySkinData* skin = m_ActiveSkin ? m_ActiveSkin.Get() : (stats ? stats->EnemySkinData.Get() : nullptr);
    EnemySkinInitializer::InitializeSkin(*this, m_DefaultSkin.Get(), skin);
    // Without a stats record the enemy gets no gun, keeps its Health as it was and stays at the
    // default accuracy of 0.5.
    if (stats) {
        // The gun comes from the stats record, not from m_Weapon.
        EnemyGunInitializer::InitializeWeapon(*this, stats->EnemyWeaponData.Get());
        EnemyStatInitializer::InitializeStat(*this, *stats);
    }
    // Runs after the model is placed so that armour pieces inside the model are found as well. An
    // empty list switches off every piece found, and a piece with no armour type never matches,
    // since null list entries are skipped.
    for (Armor* armor : GetObject().GetComponentsInChildren<Armor>(true)) {
        const bool worn = std::any_of(m_ArmorsEquipped.begin(), m_ArmorsEquipped.end(),
                                      [armor](const engine::Ref<ArmorType>& type) { return type && type.Get() == armor->ArmorType.Get(); });
        armor->GetObject().SetActive(worn);
    }
}

std::optional<std::string> EnemyConfig::SetStat(EnemyStats* stat) {
    if (!stat) return std::string("no stats record");
    // Compares the records themselves, not their gun keys: two records that name the same gun
    // still count as different. Two empty links count as a match.
    if (stat->EnemyWeaponData.Get() != m_Weapon.Get()) {
        auto gunName = [](const EnemyWeaponData* weapon) { return weapon ? weapon->GunWeapon.key : std::string(); };
        std::string message = KorvaKit::Utilities::Helper::FullObjectPath(GetObject()) + " has weapon " + gunName(m_Weapon.Get()) +
                              ", but setting " + gunName(stat->EnemyWeaponData.Get());
        engine::log::Error("{}", message);
        return message;
    }
    // Only the link changes. Once EnsureSetUp has run, the new record's gun, health and accuracy
    // are not applied to this enemy.
    m_Stats.Reset(stat);
    return std::nullopt;
}

void NpcSkin::Reflect(engine::TypeBuilder<NpcSkin>& t) { t.Field("m_Skin", &NpcSkin::m_Skin); }

void NpcSkin::EnsureSetUp() {
    if (setUp) return;
    setUp = true;
    // The skin goes in as the active one with no default behind it, so an empty m_Skin places
    // nothing.
    EnemySkinInitializer::InitializeRuntimeSkin(GetObject(), nullptr, m_Skin.Get());
}

// Each piece is optional: a missing holder or gun still leaves the animator controller and aim
// constraints to be set. Only a missing model or weapon record stops the whole step.
void EnemyGunInitializer::InitializeWeapon(EnemyConfig& config, EnemyWeaponData* weaponData) {
    EnemyModel* model = config.GetObject().GetComponentInChildren<EnemyModel>();
    if (!model || !weaponData) return;
    if (Dorvane::Characters::GunHoldersList* holders = model->GunHoldersList.Get()) {
        if (engine::SceneObject* holder = holders->GetHolder(weaponData)) config.gun.Reset(InstantiateGun(*weaponData, *holder));
    }
    if (engine::Animator* animator = model->Animator.Get(); animator && weaponData->AnimatorController)
        animator->SetController(weaponData->AnimatorController.Get());
    SetMultiAimConstraintData(model->Spine.Get(), weaponData->SpineIk);
    SetMultiAimConstraintData(model->Spine1.Get(), weaponData->Spine1Ik);
    SetMultiAimConstraintData(model->Neck.Get(), weaponData->NeckIk);
    SetMultiAimConstraintData(model->RightHand.Get(), weaponData->RightHandIk);
}

engine::SceneObject* EnemyGunInitializer::InstantiateGun(EnemyWeaponData& weaponData, engine::SceneObject& gunHolder) {
    if (!weaponData.GunWeapon.IsSet()) return nullptr;
    engine::SceneObject* gun = engine::Assets(gunHolder.GetWorld()).Instantiate(weaponData.GunWeapon.key, &gunHolder);
    if (!gun) return nullptr;
    // Clears any offset, rotation or scale saved in the gun template, so the holder alone decides
    // how the gun sits in the hand.
    gun->GetTransform().SetLocalPose(engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    gun->GetTransform().SetLocalScale(engine::Vec3(1.0f));
    return gun;
}

void EnemyGunInitializer::SetMultiAimConstraintData(engine::MultiAimConstraint* constraint, const AimIkValues& values) {
    if (!constraint) return;
    constraint->SetWeight(values.AimWeight);
    constraint->SetOffset(values.AimOffset);
}

void EnemyStatInitializer::InitializeStat(EnemyConfig& config, EnemyStats& stats) {
    // Looks for Health on the enemy's own object only; if there is none, the accuracy is still
    // taken.
    if (Health* health = config.GetComponent<Health>()) health->SetMaxHealth(stats.MaxHealth);
    config.accuracy = stats.Accuracy;
}

void EnemySkinInitializer::InitializeSkin(EnemyConfig& config, EnemySkinData* defaultSkin, EnemySkinData* activeSkin) {
    InitializeRuntimeSkin(config.GetObject(), defaultSkin, activeSkin);
}

EnemyModel* EnemySkinInitializer::InitializeRuntimeSkin(engine::SceneObject& enemyRoot, EnemySkinData* defaultSkin,
                                                        EnemySkinData* activeSkin) {
    // A model already under the root is kept, even if it belongs to another skin than the one
    // asked for.
    if (EnemyModel* existing = enemyRoot.GetComponentInChildren<EnemyModel>(true)) return existing;
    EnemySkinData* skin = activeSkin ? activeSkin : defaultSkin;
    // The fallback covers a missing skin record, not an empty one: an active skin without a prefab
    // gives null even when the default skin has one.
    if (!skin || !skin->m_EnemyModelPrefab.IsSet()) return nullptr;
    engine::SceneObject* model = engine::Assets(enemyRoot.GetWorld()).Instantiate(skin->m_EnemyModelPrefab.key, &enemyRoot);
    if (!model) {
        engine::log::Error("{}: skin \"{}\" could not place its model \"{}\"", KorvaKit::Utilities::Helper::FullObjectPath(enemyRoot),
                           skin->Id(), skin->m_EnemyModelPrefab.key);
        return nullptr;
    }
    // Looks only on the root of the placed model, so an EnemyModel deeper in the prefab gives null
    // here although the model is in the scene.
    return model->GetComponent<EnemyModel>();
}

}  // namespace Dorvane::Characters
