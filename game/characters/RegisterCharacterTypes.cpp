/*
 * Runs one flat list of registration calls that ties enum names to numbers and touches the type
 * record of each component and data asset named here. No result is kept; the calls are made for
 * their effect on the engine's reflection. The list is grouped by feature, and several enums are
 * registered just ahead of the types that use them. A type's own fields are described in its
 * Reflect method, so this list decides which types are known and Reflect decides what is known
 * about them.
 */
#include "game/characters/RegisterCharacterTypes.h"

#include "engine/reflect/FieldCodec.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AimIkUpdater.h"
#include "game/characters/AlertController.h"
#include "game/characters/AlertTriggers.h"
#include "game/characters/CoverBehaviour.h"
#include "game/characters/FleeRoomBehaviour.h"
#include "game/characters/HostageBehaviours.h"
#include "game/characters/Shield.h"
#include "game/characters/MeleeAttackBehaviour.h"
#include "game/characters/RuntimeSets.h"
#include "game/characters/Silhouette.h"
#include "game/characters/StrafingBehaviour.h"
#include "game/characters/EnemyHiveMind.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/GunWeapon.h"
#include "game/characters/MoveToTargetOnNavmesh.h"
#include "game/characters/PatrollingBehaviour.h"
#include "game/characters/SpotPlayerBehaviour.h"
#include "game/characters/Armor.h"
#include "game/characters/BurstWeaponDamageController.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/DetachablePart.h"
#include "game/characters/EnemyConfig.h"
#include "game/characters/EnemyDamageColorSetter.h"
#include "game/characters/ExplosionBehaviour.h"
#include "game/characters/ExplosionResponses.h"
#include "game/characters/HeadshotIndicator.h"
#include "game/characters/HitEffect.h"
#include "game/characters/LevelAuthoringComponents.h"
#include "game/characters/RagdollCloner.h"
#include "game/characters/ImpactParticles.h"
#include "game/characters/NPCDeath.h"
#include "game/characters/NumberPoolController.h"
#include "game/characters/RagdollActivator.h"
#include "game/characters/ShootableExplosive.h"
#include "game/characters/Bandit.h"
#include "game/characters/EnemyPlace.h"
#include "game/characters/EnemyType.h"
#include "game/characters/Health.h"
#include "game/characters/Hostage.h"

namespace Dorvane::Characters {

// A new character component or data asset needs its header included above and a TypeOf line in the
// matching group. A new enumerator needs its pair added to the enum's table here as well as to the
// enum itself, since the two lists are kept in step by hand.
void RegisterCharacterTypes() {
    // The kind of damage that travels with a hit, for example as the second argument of
    // IPlayerTarget::DealDamage.
    engine::RegisterEnum<DamageType>({{"Slash", 0}, {"Bullet", 1}, {"Explosive", 2}});
    // EnemyRuntimeSetAssigner holds one of these, Bandit by default. NpcRuntimeSet counts enemies
    // by this value and sets its boss flag for any kind other than Bandit, so a kind added here
    // counts as a boss too unless that test changes.
    engine::RegisterEnum<EnemyType>(
        {{"Bandit", 0}, {"BossArmoured", 1}, {"BossJoker", 2}, {"Flee", 3}, {"Corvath", 4}, {"Butcher", 5}});
    // The numbers have gaps: 0 for None, then 100 to 103, then 201. They cannot serve as indexes
    // into an array, and a new pose needs an explicit number rather than the next position in the
    // list.
    engine::RegisterEnum<Bandit::EnemyIdleId>({{"None", 0},
                                               {"StandingIdle", 100},
                                               {"NeckStretching", 101},
                                               {"ShoulderRubbing", 102},
                                               {"ArgueOne", 103},
                                               {"AimAtHostage", 201}});
    // Numbering starts at -1, so StandingIdle is not the zero value here; Terrified is. The name
    // StandingIdle also stands for 100 in the bandit's table above, so a number means nothing
    // without its enum.
    engine::RegisterEnum<Hostage::HostageIdleId>({{"StandingIdle", -1},
                                                  {"Terrified", 0},
                                                  {"Praying", 1},
                                                  {"HandsUp", 2},
                                                  {"HandsTiedBehind", 3},
                                                  {"HandsBehindNeck", 4},
                                                  {"StandingHandsUp", 5},
                                                  {"StandingHandsTiedBehind", 6},
                                                  {"StandingHandsBehindNeck", 7}});
    // The enum is nested in EnemyCoverPlace, which is itself registered further down with the
    // other places.
    engine::RegisterEnum<Behaviours::NPC::EnemyCoverPlace::CoverType>(
        {{"Crouch", 0}, {"StandingLeft", 1}, {"StandingRight", 2}, {"CrouchWalk", 3}});

    engine::TypeOf<Health>();
    engine::TypeOf<Character>();
    engine::TypeOf<AICharacter>();
    engine::TypeOf<Bandit>();
    engine::TypeOf<Hostage>();
    // The base of the bookable places. Waypoint derives from it too but is registered with the
    // patrol types.
    engine::TypeOf<Behaviours::NPC::EnemyPlace>();
    engine::TypeOf<Behaviours::NPC::EnemyCoverPlace>();
    engine::TypeOf<Behaviours::NPC::EnemyStandingPlace>();

    // damage model and hit feedback
    engine::TypeOf<DamageNumberPosition>();
    engine::TypeOf<DamageReceiver>();
    engine::TypeOf<ArmorType>();
    engine::TypeOf<Armor>();
    engine::TypeOf<DetachablePart>();
    engine::TypeOf<BurstWeaponDamageController>();
    engine::TypeOf<HitEffect>();
    engine::TypeOf<NumberPoolController>();
    engine::TypeOf<ImpactVariations>();
    engine::TypeOf<ImpactParticles>();
    engine::TypeOf<HeadshotIndicator>();
    engine::TypeOf<EnemyDamageColorSetter>();
    // enemy configuration
    engine::TypeOf<EnemyWeaponData>();
    engine::TypeOf<EnemySkinData>();
    engine::TypeOf<EnemyStats>();
    engine::TypeOf<GunHoldersList>();
    engine::TypeOf<EnemyModel>();
    engine::TypeOf<EnemyConfig>();
    engine::TypeOf<NpcSkin>();
    // death, ragdolls and explosions
    engine::TypeOf<NPCDeathAnimationData>();
    engine::TypeOf<NPCDeathData>();
    engine::TypeOf<NPCDeath>();
    engine::TypeOf<ResetIkAfterDeath>();
    engine::TypeOf<RagdollActivator>();
    engine::TypeOf<ExplosionBehaviour>();
    engine::TypeOf<ShootableExplosive>();
    engine::TypeOf<Utilities::ExplosiveExplosionDamageResponse>();
    engine::TypeOf<Utilities::ExplosionShockWave>();
    engine::TypeOf<CharacterExplosionDamageResponse>();
    engine::TypeOf<BreakableObjectExplosionResponse>();
    engine::TypeOf<ExplodableCarDamageResponse>();
    // alerts, sight, patrol and movement
    using namespace Behaviours::NPC;
    // The using directive above shortens the names from here to the end of the function, which is
    // why the earlier groups spell out Behaviours::NPC. It adds to the lookup and hides nothing:
    // names from Dorvane::Characters still resolve below.
    engine::TypeOf<AlertController>();
    engine::TypeOf<AimIkUpdater>();
    engine::TypeOf<SpotPlayerBehaviour>();
    engine::TypeOf<AlertTriggerBase>();
    engine::TypeOf<AlertTrigger::PlayerInSightTrigger>();
    engine::TypeOf<AlertTrigger::SelfHitTrigger>();
    engine::TypeOf<AlertTrigger::BulletHitTrigger>();
    engine::TypeOf<AlertTrigger::GunShotListenTrigger>();
    engine::TypeOf<AlertTrigger::BanditKilledTrigger>();
    engine::TypeOf<AlertTrigger::OtherBanditInSightGotAlertedTrigger>();
    engine::TypeOf<AlertTrigger::OtherBanditInSightIsDeadTrigger>();
    engine::TypeOf<AlertTrigger::OnMissionStartAlertTrigger>();
    // The qualifier here is AlertTriggers, while the triggers above sit in AlertTrigger. The two
    // differ by one letter and are not interchangeable.
    engine::TypeOf<AlertTriggers::BanditKilledCountTrigger>();
    engine::TypeOf<OnRoomStartTrigger>();
    engine::TypeOf<OnPreviousRoomCompleteTrigger>();
    // Waypoint has an empty Reflect and adds no fields of its own, yet it still needs its line,
    // because WaypointsCollection holds references to it.
    engine::TypeOf<Waypoint>();
    engine::TypeOf<WaypointsCollection>();
    engine::TypeOf<PatrollingBehaviour>();
    engine::TypeOf<NavigationHelpers::MoveToTargetOnNavmesh>();
    engine::TypeOf<NavigationHelpers::NavmeshBasedMovementAnimationController>();
    engine::TypeOf<ActivateNavmesh>();
    // the gun fight
    engine::TypeOf<GunWeapon>();
    engine::TypeOf<RangeAttackBehaviour>();
    engine::TypeOf<GunAttackBehaviour>();
    engine::TypeOf<EnemyHiveMind>();
    engine::TypeOf<CoverBehaviour>();
    // special enemies and what the display reads of them
    engine::TypeOf<MeleeWeapon>();
    engine::TypeOf<MeleeAttackBehaviour>();
    engine::TypeOf<StrafingBehaviour>();
    engine::TypeOf<FleeRoomBehaviour>();
    engine::TypeOf<KamikazeExplosive>();
    engine::TypeOf<Shield>();
    engine::TypeOf<TakeHostageBehaviour>();
    engine::TypeOf<KillHeldHostage>();
    engine::TypeOf<KillHeldHostageWithPistol>();
    engine::TypeOf<FireWhileHoldingHostage>();
    // Registered beside its owner instead of with the enums at the top; the same goes for the two
    // activation enums below.
    engine::RegisterEnum<HostageFleeBehaviour::FleeTrigger>({{"RoomComplete", 0}, {"AbductorKilled", 1}, {"OtherGotHeldHostage", 2}, {"FirstGunShot", 3}});
    engine::TypeOf<HostageFleeBehaviour>();
    // Must match ActivateAt in RuntimeSets.h: RoomReached 0, Alerted 1, MissionStarted 2.
    // EnemyIndicatorActivator switches on this value at its start to choose the event that brings
    // up the marker.
    engine::RegisterEnum<EnemyIndicatorActivator::ActivateAt>({{"RoomReached", 0}, {"Alerted", 1}, {"MissionStarted", 2}});
    // Shares two names with the enum above under other numbers: RoomReached is 1 here and 0 there,
    // Alerted is 2 here and 1 there. A stored number cannot be carried from one to the other.
    engine::RegisterEnum<SilhouetteActivator::ActivationType>({{"Start", 0}, {"RoomReached", 1}, {"Alerted", 2}});
    // A data asset, like EnemyIndicatorList on the next line; the assigners and activators that
    // fill them are components. Both kinds go through the same TypeOf call.
    engine::TypeOf<NpcRuntimeSet>();
    engine::TypeOf<EnemyIndicatorList>();
    engine::TypeOf<EnemyRuntimeSetAssigner>();
    engine::TypeOf<HostageRuntimeSetAssigner>();
    engine::TypeOf<EnemyIndicatorActivator>();
    engine::TypeOf<TargetIndicatorActivator>();
    engine::TypeOf<RuntimeSetsCleanup>();
    engine::TypeOf<SilhouetteEffect>();
    engine::TypeOf<SilhouetteEffectRemastered>();
    engine::TypeOf<SilhouetteActivator>();
    // what level designers leave in scenes for the authoring commands
    engine::TypeOf<Utilities::SceneObjectReplacement>();
    // Declared in Dorvane rather than Dorvane::Characters; the name is found through the enclosing
    // namespace.
    engine::TypeOf<RagdollCloner>();
    engine::TypeOf<Utilities::EnemyAlertByKillCount>();
    engine::TypeOf<Utilities::NavmeshChecker>();
    engine::TypeOf<Utilities::LoadAppropriateLevel>();
    engine::TypeOf<ObjectSurfacePositionInWorld>();
}

}  // namespace Dorvane::Characters
