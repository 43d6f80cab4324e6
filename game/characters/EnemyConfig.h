#pragma once
// Enemies assembled from reusable data: a skin model (the visible, hittable body with its animator, gun
// holders and aim constraints), a weapon record (gun, animator controller, aim-constraint tuning) and a
// stats record (hit points, accuracy). At creation, in this order: the skin model is placed under the
// enemy, the gun goes into the model's holder for it, the stats apply, and only the listed armour pieces
// stay switched on; the bandit's level scaling follows all of it.
#include "engine/anim/AnimatorController.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/characters/CharacterSetUp.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

namespace Dorvane::Characters {

class ArmorType;

struct AimIkValues {
    float AimWeight = 1.0f;
    engine::Vec3 AimOffset{0.0f};  // degrees
    static void Reflect(engine::TypeBuilder<AimIkValues>& t);
};

class EnemyWeaponData : public engine::DataAsset {
    DORVANE_OBJECT(EnemyWeaponData, engine::DataAsset)

public:
    engine::Ref<engine::AnimatorController> AnimatorController;
    engine::AssetReference GunWeapon;  // the enemy gun template
    AimIkValues SpineIk;
    AimIkValues Spine1Ik;
    AimIkValues NeckIk;
    AimIkValues RightHandIk;

    static void Reflect(engine::TypeBuilder<EnemyWeaponData>& t);
};

class EnemySkinData : public engine::DataAsset {
    DORVANE_OBJECT(EnemySkinData, engine::DataAsset)

public:
    engine::AssetReference m_EnemyModelPrefab;

    static void Reflect(engine::TypeBuilder<EnemySkinData>& t);
};

class EnemyStats : public engine::DataAsset {
    DORVANE_OBJECT(EnemyStats, engine::DataAsset)

public:
    engine::Ref<Dorvane::Characters::EnemySkinData> EnemySkinData;
    engine::Ref<Dorvane::Characters::EnemyWeaponData> EnemyWeaponData;
    int MaxHealth = 100;
    float Accuracy = 0.5f;

    static void Reflect(engine::TypeBuilder<EnemyStats>& t);
};

// The gun holders of a skin model: one transform per weapon record.
class GunHoldersList : public engine::Component {
    DORVANE_OBJECT(GunHoldersList, engine::Component)

public:
    struct GunHolder {
        engine::Ref<Dorvane::Characters::EnemyWeaponData> Weapon;
        engine::Ref<engine::SceneObject> Holder;
        static void Reflect(engine::TypeBuilder<GunHolder>& t);
    };
    std::vector<GunHolder> m_GunHolders;

    static void Reflect(engine::TypeBuilder<GunHoldersList>& t);

    // The holder for `weapon`; a record without one is a set-up error (logged, null).
    engine::SceneObject* GetHolder(const EnemyWeaponData* weapon) const;
};

// On the root of a skin model.
class EnemyModel : public engine::Component {
    DORVANE_OBJECT(EnemyModel, engine::Component)

public:
    engine::Ref<engine::Animator> Animator;
    std::vector<engine::Ref<engine::MeshRenderer>> Renderers;
    engine::Ref<Dorvane::Characters::GunHoldersList> GunHoldersList;
    engine::Ref<engine::MultiAimConstraint> Spine;
    engine::Ref<engine::MultiAimConstraint> Spine1;
    engine::Ref<engine::MultiAimConstraint> Neck;
    engine::Ref<engine::MultiAimConstraint> RightHand;

    static void Reflect(engine::TypeBuilder<EnemyModel>& t);

    void GetMeshRenderers();
};

class EnemyConfig : public engine::Component, public ICharacterSetUp {
    DORVANE_OBJECT(EnemyConfig, engine::Component)

public:
    engine::Ref<EnemySkinData> m_DefaultSkin;
    engine::Ref<EnemySkinData> m_ActiveSkin;
    engine::Ref<EnemyWeaponData> m_Weapon;
    engine::Ref<EnemyStats> m_Stats;
    std::vector<engine::Ref<ArmorType>> m_ArmorsEquipped;

    static void Reflect(engine::TypeBuilder<EnemyConfig>& t);

    void Awake() override;
    void EnsureSetUp() override;

    EnemySkinData* GetEnemySkinData() const { return m_ActiveSkin.Get(); }
    EnemyWeaponData* GetWeaponData() const { return m_Weapon.Get(); }
    // Authoring check: a stats record for another gun is refused with an error naming both guns.
    // Returns the error, or nothing when the stats were taken.
    std::optional<std::string> SetStat(EnemyStats* stat);

    engine::SceneObject* Gun() const { return gun.Get(); }
    // The accuracy the stats gave, for the ranged attack.
    float Accuracy() const { return accuracy; }

private:
    friend struct EnemyStatInitializer;
    friend struct EnemyGunInitializer;
    bool setUp = false;
    float accuracy = 0.5f;
    engine::Ref<engine::SceneObject> gun;
};

// A hostage's (or any other non-player character's) skin model, placed at creation.
class NpcSkin : public engine::Component, public ICharacterSetUp {
    DORVANE_OBJECT(NpcSkin, engine::Component)

public:
    engine::Ref<EnemySkinData> m_Skin;

    static void Reflect(engine::TypeBuilder<NpcSkin>& t);

    void Awake() override { EnsureSetUp(); }
    void EnsureSetUp() override;

private:
    bool setUp = false;
};

struct EnemyGunInitializer {
    static void InitializeWeapon(EnemyConfig& config, EnemyWeaponData* weaponData);
    // The gun under the holder at a zero local pose; null when there is none to make.
    static engine::SceneObject* InstantiateGun(EnemyWeaponData& weaponData, engine::SceneObject& gunHolder);
    static void SetMultiAimConstraintData(engine::MultiAimConstraint* constraint, const AimIkValues& values);
};

struct EnemyStatInitializer {
    static void InitializeStat(EnemyConfig& config, EnemyStats& stats);
};

struct EnemySkinInitializer {
    static void InitializeSkin(EnemyConfig& config, EnemySkinData* defaultSkin, EnemySkinData* activeSkin);
    // Places the skin's model under `enemyRoot` unless a model is already there; the active skin wins
    // over the default one.
    static EnemyModel* InitializeRuntimeSkin(engine::SceneObject& enemyRoot, EnemySkinData* defaultSkin,
                                             EnemySkinData* activeSkin);
};

}  // namespace Dorvane::Characters
