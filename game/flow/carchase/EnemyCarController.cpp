/*
 * Takes an enemy car through waiting, chasing and one of three endings. Awake gathers the
 * components and listens for rider deaths and damage, Start sets up the guns and the zone
 * listener, and StartChasingTarget opens the chase, after which each physics step steers the car
 * and decides whether the riders may fire. Every ending passes through SetAsDestroyed, which shuts
 * out the others, and through SetAfterClash, which shows the wreck. ActiveCars is shared by the
 * cars and serves to hand out lanes.
 */
#include "game/flow/carchase/EnemyCarController.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "framework/TriggerEventLauncher.h"
#include "game/characters/AlertController.h"
#include "game/characters/Character.h"
#include "game/characters/ExplosionBehaviour.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/GunWeapon.h"
#include "game/characters/Health.h"
#include "game/characters/HitEffect.h"
#include "game/flow/LevelManager.h"
#include "game/flow/carchase/PlayerCarController.h"

#include <algorithm>
#include <cmath>

namespace Dorvane::Car_Level {

using Characters::Behaviours::NPC::AlertController;
using Characters::Behaviours::NPC::GunAttackBehaviour;
using Characters::Behaviours::NPC::GunWeapon;

std::vector<EnemyCarController*> EnemyCarController::ActiveCars;

namespace {
const engine::StaticResetRegistration activeCarsReset("EnemyCarController::ActiveCars", [] { EnemyCarController::ActiveCars.clear(); });

// The list holds plain pointers, so a car must be out of it before it goes away:
// StartChasingTarget reads the lane of each entry. For a car that is not in the list the call
// changes nothing.
void RemoveEveryCopy(EnemyCarController* car) {
    auto& cars = EnemyCarController::ActiveCars;
    cars.erase(std::remove(cars.begin(), cars.end(), car), cars.end());
}

// A building crash closes at the car's speed less the chased car's; a car no faster than that would
// never arrive, so it closes at least this fast.
constexpr float kSlowestClashSpeed = 2.0f;
}  // namespace

void EnemyCarController::Reflect(engine::TypeBuilder<EnemyCarController>& t) {
    t.Field("m_Target", &EnemyCarController::m_Target);
    t.Field("m_RoomStartTrigger", &EnemyCarController::m_RoomStartTrigger);
    t.Field("StartAtRoomStartTrigger", &EnemyCarController::StartAtRoomStartTrigger);
    t.Field("m_Rigidbody", &EnemyCarController::m_Rigidbody);
    t.Field("m_BlastParticle", &EnemyCarController::m_BlastParticle);
    t.Field("m_ExplosionBehaviour", &EnemyCarController::m_ExplosionBehaviour);
    t.Field("m_IgnoreLayers", &EnemyCarController::m_IgnoreLayers);
    t.Field("m_ActualCar", &EnemyCarController::m_ActualCar);
    t.Field("m_BrokenCar", &EnemyCarController::m_BrokenCar);
    t.Field("m_HitEffect", &EnemyCarController::m_HitEffect);
    t.Field("m_WheelSkidMarksTrailRenderer", &EnemyCarController::m_WheelSkidMarksTrailRenderer);
    t.Field("m_WheelSkidMarkAlwaysOn", &EnemyCarController::m_WheelSkidMarkAlwaysOn);
    t.Field("NpcArray", &EnemyCarController::NpcArray);
    t.Field("m_BulletTrailForwardOffset", &EnemyCarController::m_BulletTrailForwardOffset);
    t.Field("m_TriggeredDistance", &EnemyCarController::m_TriggeredDistance);
}

void EnemyCarController::Awake() {
    // Cars are created with their scene, so a creation starts a new chase's list.
    ActiveCars.clear();
    _agent.Reset(GetObject().GetComponent<engine::NavMeshAgent>());
    _obstacle.Reset(GetObject().GetComponentInChildren<engine::NavMeshObstacle>(true));
    ownCollider.Reset(GetObject().GetComponent<engine::Collider>());
    for (auto& rider : NpcArray) {
        if (Characters::Character* npc = rider.Get())
            Listen(npc->OnDead, [this](Characters::Character& dead) { OnNpcDied(dead); });
    }
    if (auto* obstacle = _obstacle.Get()) obstacle->SetEnabled(false);
    _enemyKillCount = 0;
    // A car that does not start from the zone waits with its agent off, and Move gives no
    // destination to a disabled agent, so whoever calls StartChasingTarget on such a car has to
    // enable the agent as well.
    if (!StartAtRoomStartTrigger) {
        if (auto* agent = _agent.Get()) agent->SetEnabled(false);
    }
    CarPhysicTurnOnAndOff(false);

    for (GunAttackBehaviour* attack : GetObject().GetComponentsInChildren<GunAttackBehaviour>(true))
        _gunAttackBehaviours.emplace_back(attack);

    health.Reset(GetObject().GetComponent<Characters::Health>());
    if (Characters::Health* own = health.Get()) {
        // The product is cut to a whole number: a maximum of 75 with a multiplier of 1.5 gives
        // 112. Without a level manager the multiplier is 1.
        const LevelManager* levels = LevelManager::Instance;
        const float multiplier = levels ? levels->GetCurrentEnemyHealthMultiplier() : 1.0f;
        own->SetMaxHealth(static_cast<int>(static_cast<float>(own->MaxHealth) * multiplier));
        Listen(own->OnDamage, [this](int dealt, int current) { OnDamageTaken(dealt, current); });
    } else {
        engine::log::Error("EnemyCarController on \"{}\" has no Health", GetObject().Path());
    }
    if (!_agent) engine::log::Error("EnemyCarController on \"{}\" has no NavMeshAgent", GetObject().Path());

    // Update matches seats to riders by index, so an empty entry still takes a place here; without
    // it every later rider would be put in the wrong seat.
    _npcInitialPositions.clear();
    for (auto& rider : NpcArray) {
        Characters::Character* npc = rider.Get();
        _npcInitialPositions.push_back(npc ? npc->GetTransform().LocalPosition() : engine::Vec3(0.0f));
    }
}

void EnemyCarController::Start() {
    // The riders' guns are placed by their configuration as the riders wake, after the car itself.
    _gunWeaponList.clear();
    for (GunWeapon* gun : GetObject().GetComponentsInChildren<GunWeapon>(true)) {
        gun->SetBulletTrailForwardOffset(m_BulletTrailForwardOffset);
        _gunWeaponList.emplace_back(gun);
    }
    if (auto* trigger = m_RoomStartTrigger.Get()) {
        Listen(trigger->OnTriggerEnterEvent, [this](engine::SceneObject& zone, engine::Collider& other) { RoomStart(zone, other); });
    }
    StartSkidMarksOn();
}

void EnemyCarController::OnDestroy() { RemoveEveryCopy(this); }

void EnemyCarController::RoomStart(engine::SceneObject&, engine::Collider& other) {
    if (!StartAtRoomStartTrigger) return;
    // Only the player's car (or the player riding it) starts the chase: a rider, a loose wheel or a
    // bullet crossing the zone must not restart it.
    if (!other.GetObject().GetComponentInParent<PlayerCarController>(true) && !other.GetObject().CompareTag("Player")) return;
    StartChasingTarget();
}

void EnemyCarController::StartChasingTarget() {
    // isCarStart alone would not do, since it drops back to false once a destroyed car stops
    // driving.
    if (isCarStart || isCarDestroy) return;  // a car chases once
    isCarStart = true;
    leftOrRight = -1;
    // The loop runs to the end, so the car takes the side opposite the last one in the list: alone
    // it gets -1, after a car on -1 it gets 1, and the next gets -1 again. The car adds itself
    // only afterwards, or it would be measured against its own side.
    for (const EnemyCarController* car : ActiveCars) leftOrRight = -car->leftOrRight;
    ActiveCars.push_back(this);
    Invoke("AlertRiders", 0.0f, [this] {
        for (auto& rider : NpcArray) {
            Characters::Character* npc = rider.Get();
            if (!npc) continue;
            if (auto* alert = npc->GetObject().GetComponent<AlertController>()) alert->AlertEnemy();
        }
    });
}

void EnemyCarController::FixedUpdate() {
    if (isCarStart && !isCarDestroy) Move();
}

void EnemyCarController::Move() {
    engine::SceneObject* target = m_Target.Get();
    if (!target) return;
    const engine::Vec3 chased = target->GetTransform().Position();
    engine::NavMeshAgent* agent = _agent.Get();
    // The lane is a fixed world x and only y and z follow the target: with the target at (1.5, 0,
    // 80) a car on side 1 heads for (2, 0, 80). This takes the road to run along z, centred on x =
    // 0.
    if (agent && agent->IsActiveAndEnabled())
        agent->SetDestination({static_cast<float>(leftOrRight) * kLaneOffset, chased.y, chased.z});
    const engine::Vec3 offset = GetTransform().Position() - chased;
    const float distanceSq = glm::dot(offset, offset);
    const float stopping = agent ? agent->StoppingDistance() : 0.0f;
    // Both sides are squared lengths, so m_TriggeredDistance counts in squared units: at its
    // default of 25 the riders fire within 5 units when the stopping distance is 0, and within
    // about 11.2 units when it is 10, as 10 x 10 + 25 = 125.
    SetRidersMayFire(distanceSq < stopping * stopping + m_TriggeredDistance);
}

void EnemyCarController::SetRidersMayFire(bool mayFire) {
    ridersMayFire = mayFire;
    for (auto& attack : _gunAttackBehaviours)
        if (GunAttackBehaviour* gun = attack.Get()) gun->CanShoot = mayFire;
}

void EnemyCarController::Update() {
    engine::NavMeshAgent* agent = _agent.Get();
    if (!agent || !agent->IsActiveAndEnabled()) return;
    // The agent turns and rocks the car; the riders stay in their seats.
    for (std::size_t i = 0; i < NpcArray.size() && i < _npcInitialPositions.size(); ++i) {
        // Only a living rider directly under the car is put back, because the stored position is
        // relative to the car; for a detached body the same numbers would mean a point near the
        // world's origin.
        Characters::Character* npc = NpcArray[i].Get();
        if (npc && !npc->IsDead && npc->GetObject().Parent() == &GetObject())
            npc->GetTransform().SetLocalPosition(_npcInitialPositions[i]);
    }
}

void EnemyCarController::OnNpcDied(Characters::Character& npc) {
    npc.GetObject().SetParent(nullptr);  // the body stays on the road
    ++_enemyKillCount;
    // A rider killed by the car's own explosion dies while that explosion is under way: it starts nothing.
    if (_enemyKillCount >= static_cast<int>(NpcArray.size()) && !isCarDestroy && !_instanceDestroy) CheckBuildingDestroy();
}

void EnemyCarController::OnDamageTaken(int, int currentHealth) {
    if (currentHealth > 0 || isCarDestroy) return;
    // Set before InstanceDestroy, whose explosion may kill the last rider while isCarDestroy is
    // still false; OnNpcDied would otherwise start a building crash on top of it.
    _instanceDestroy = true;
    InstanceDestroy();
}

void EnemyCarController::StopDriving() {
    isCarStart = false;
    if (auto* agent = _agent.Get()) agent->SetEnabled(false);
    if (auto* obstacle = _obstacle.Get()) obstacle->SetEnabled(true);
}

// Expects _instanceDestroy to be set already, as OnDamageTaken and CheckBuildingDestroy do. The
// wreck appears within this call, and StopDriving at 0.5 s comes before the object is deactivated
// at 2 s.
void EnemyCarController::InstanceDestroy() {
    StartSkidMarksOff();
    if (auto* blast = m_BlastParticle.Get()) blast->Play();
    if (auto* explosion = m_ExplosionBehaviour.Get()) explosion->Explode();
    SetAsDestroyed();
    Invoke("StopDriving", 0.5f, [this] { StopDriving(); });
    if (auto* body = m_Rigidbody.Get()) body->AddForce((engine::math::Up + engine::math::Forward) * kBlastImpulse, engine::ForceMode::Impulse);
    engine::DOPunchRotation(GetTransform(), {20.0f, 0.0f, 0.0f}, 1.0f, 1, 1.0f).SetEase(engine::Ease::InSine).SetLink(Life());
    SetAfterClash();
}

// The mask is inverted, so the ray meets what is not on m_IgnoreLayers, and triggers do not count.
// No physics world or no hit within 20 units gives an empty result, which the caller treats as a
// side without a building.
std::optional<engine::Vec3> EnemyCarController::BuildingCandidate(const engine::Vec3& origin, const engine::Vec3& direction) const {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
    if (!physics) return std::nullopt;
    const auto hit = physics->RaycastSingle(origin, direction, kRayLength, ~m_IgnoreLayers, engine::QueryTriggers::Ignore);
    if (!hit) return std::nullopt;
    return ClashPointFor(hit->point);
}

engine::Vec3 EnemyCarController::ClashPointFor(const engine::Vec3& hitPoint) {
    return hitPoint - engine::Vec3(1.0f) + engine::math::Forward * kClashAhead;
}

void EnemyCarController::CheckBuildingDestroy() {
    const engine::Vec3 position = GetTransform().Position();
    const engine::Vec3 origin = position + engine::math::Up;
    const std::optional<engine::Vec3> right = BuildingCandidate(origin, engine::math::Right);
    const std::optional<engine::Vec3> left = BuildingCandidate(origin, -engine::math::Right);
    // Only a building a ray met is a candidate: a side with nothing on it never wins.
    if (right && left) {
        _buildingClashPoint = glm::distance(position, *right) < glm::distance(position, *left) ? *right : *left;
    } else if (right || left) {
        _buildingClashPoint = right ? *right : *left;
    } else {
        _instanceDestroy = true;
        InstanceDestroy();
        return;
    }
    BuildingClashDestroy();
}

void EnemyCarController::BuildingClashDestroy() {
    if (_instanceDestroy || isCarDestroy) return;
    StartSkidMarksOff();
    isCarStart = false;
    float speed = 0.0f;
    if (auto* agent = _agent.Get()) {
        // An agent speed of 25 closes at 15; one of 11 gives 1 and is raised to 2, as is a car
        // without an agent, which starts from 0.
        speed = agent->Speed() - 10.0f;
        agent->SetEnabled(false);
    }
    if (speed < kSlowestClashSpeed) {
        engine::log::Warning("EnemyCarController \"{}\": agent speed {} is too low for a building crash; it closes at {}",
                             GetObject().Path(), speed + 10.0f, kSlowestClashSpeed);
        speed = kSlowestClashSpeed;
    }
    // From here the car counts as destroyed though it is still moving, so damage or a shot wheel
    // on the way to the building starts no second ending.
    SetAsDestroyed();
    if (!m_WheelSkidMarkAlwaysOn) StartSkidMarksOn();
    engine::Transform& transform = GetTransform();
    engine::DOMove(transform, _buildingClashPoint, speed)
        .SetSpeedBased()
        .SetEase(engine::Ease::InSine)
        .SetLink(Life())
        .OnComplete([this] {
            if (auto* blast = m_BlastParticle.Get()) blast->Play();
            if (auto* explosion = m_ExplosionBehaviour.Get()) explosion->Explode();
            SetAfterClash();
            engine::DOPunchRotation(GetTransform(), {10.0f, 0.0f, 0.0f}, 0.4f, 1, 1.0f).SetEase(engine::Ease::InSine).SetLink(Life());
        });
    engine::DOLookAt(transform, _buildingClashPoint, 0.6f).SetEase(engine::Ease::Linear).SetLink(Life());
}

// The steps overlap: the car turns from the start, blows up and jumps at 0.2 s, lands at 1.0 s,
// becomes the wreck and slides on for 0.5 s, and is removed at 3.0 s. The sign and size of dir
// shape the swerve: 1 means 45 degrees and 5 units towards positive x, -0.5 means 22.5 degrees and
// 2.5 units the other way.
void EnemyCarController::BlastWheelDestroy(float dir) {
    if (isCarDestroy) return;
    StartSkidMarksOff();
    SetAsDestroyed();
    Invoke("StopDriving", 0.5f, [this] { StopDriving(); });
    if (auto* body = m_Rigidbody.Get()) body->AddForce((engine::math::Up + engine::math::Forward) * kBlastImpulse, engine::ForceMode::Impulse);
    engine::Transform& transform = GetTransform();
    engine::DOPunchRotation(transform, {20.0f, 0.0f, 0.0f}, 1.0f, 1, 1.0f).SetEase(engine::Ease::InSine).SetLink(Life());
    engine::DORotate(transform, {0.0f, dir * 45.0f, 0.0f}, 1.0f).SetLink(Life());
    Invoke("WheelBlast", 0.2f, [this, dir] {
        if (auto* blast = m_BlastParticle.Get()) blast->Play();
        if (auto* explosion = m_ExplosionBehaviour.Get()) explosion->Explode();
        engine::Transform& car = GetTransform();
        const engine::Vec3 at = car.Position();
        engine::DOJump(car, {at.x + dir * 5.0f, at.y + 2.0f, at.z + 20.0f}, 6.0f, 1, 0.8f)
            .SetEase(engine::Ease::Linear)
            .SetLink(Life())
            .OnComplete([this] {
                SetAfterClash();
                engine::Transform& landed = GetTransform();
                engine::DOMove(landed, landed.Position() + engine::math::Forward * 10.0f, 0.5f).SetEase(engine::Ease::OutQuart).SetLink(Life());
            });
        engine::DORotate(car, {180.0f, 0.0f, 0.0f}, 0.8f).SetLink(Life());
    });
}

// Leaving ActiveCars frees the car's side: the next car to start is placed opposite the last one
// still chasing. FixedUpdate also stops calling Move, so nothing gives the riders leave to fire
// again.
void EnemyCarController::SetAsDestroyed() {
    isCarDestroy = true;
    SetRidersMayFire(false);
    RemoveEveryCopy(this);
}

// The wreck's two seconds run from this call: for a building crash from the impact, for a shot
// wheel from the landing. The object is deactivated and not destroyed, and BringInReserves can
// still ask the car for IsCarDestroy.
void EnemyCarController::SetAfterClash() {
    for (auto& part : m_ActualCar)
        if (engine::SceneObject* o = part.Get()) o->SetActive(false);
    if (auto* collider = ownCollider.Get()) collider->SetEnabled(false);
    if (auto* body = m_Rigidbody.Get()) body->SetIsKinematic(true);
    for (auto& part : m_BrokenCar)
        if (engine::SceneObject* o = part.Get()) o->SetActive(true);
    if (auto* flash = m_HitEffect.Get()) flash->SetEnabled(false);
    Invoke("RemoveWreck", kWreckLifetime, [this] { GetObject().SetActive(false); });
}

void EnemyCarController::StartSkidMarksOn() {
    for (auto& trail : m_WheelSkidMarksTrailRenderer)
        if (engine::TrailRenderer* t = trail.Get()) t->SetEmitting(true);
    if (!m_WheelSkidMarkAlwaysOn) Invoke("SkidMarksOff", 0.8f, [this] { StartSkidMarksOff(); });
}

// May run more than once for a car, from the timer and from an ending; a trail already detached
// has no parent and is not detached again.
void EnemyCarController::StartSkidMarksOff() {
    for (auto& trail : m_WheelSkidMarksTrailRenderer) {
        engine::TrailRenderer* t = trail.Get();
        if (!t) continue;
        if (t->GetObject().Parent()) t->GetObject().SetParent(nullptr);  // the marks stay on the road
        t->SetEmitting(false);
    }
}

void EnemyCarController::CarPhysicTurnOnAndOff(bool state) {
    engine::Rigidbody* body = m_Rigidbody.Get();
    if (!body) return;
    body->SetUseGravity(state);
    body->SetIsKinematic(!state);
}

// Awake subscribes to the riders and records their seats from the array as it stands then, so a
// refill belongs before Awake; riders added afterwards would have neither.
void EnemyCarController::GetAllNpc() {
    NpcArray.clear();
    for (Characters::Character* npc : GetObject().GetComponentsInChildren<Characters::Character>(true)) NpcArray.emplace_back(npc);
}

void CarWheelBlastController::Reflect(engine::TypeBuilder<CarWheelBlastController>& t) {
    t.Field("m_EnemyCarController", &CarWheelBlastController::m_EnemyCarController);
    t.Field("m_IntractableLayers", &CarWheelBlastController::m_IntractableLayers);
    t.Field("m_BlastWheel", &CarWheelBlastController::m_BlastWheel);
    t.Field("m_BlastWheelForce", &CarWheelBlastController::m_BlastWheelForce);
    t.Field("m_BlastWheelForceDirection", &CarWheelBlastController::m_BlastWheelForceDirection);
}

void CarWheelBlastController::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.GetObject().Layer();
    // The range test comes before the shift because shifting a 32-bit mask by a negative count or
    // by 32 and more is undefined. A mask of 0x200 lets only layer 9 through.
    if (layer < 0 || layer > 31 || ((m_IntractableLayers >> layer) & 1u) == 0) return;
    BlowWheel();
}

// The flag makes this happen once, however many bullets enter. An empty m_BlastWheel leaves out
// the loose wheel, but the car is still told, and it ignores the call if it is already destroyed.
void CarWheelBlastController::BlowWheel() {
    if (blown) return;
    blown = true;
    const engine::Vec3 at = GetTransform().Position();
    GetObject().SetActive(false);
    if (!m_BlastWheel.empty()) {
        engine::SceneObject* wheel = engine::Assets(GetWorld()).Instantiate(m_BlastWheel, at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (engine::Rigidbody* body = wheel ? wheel->GetComponent<engine::Rigidbody>() : nullptr) {
            body->AddForce(m_BlastWheelForce * m_BlastWheelForceDirection, engine::ForceMode::Impulse);
            body->AddTorque(m_BlastWheelForceDirection * 10.0f, engine::ForceMode::Impulse);
        }
    }
    if (EnemyCarController* car = m_EnemyCarController.Get()) car->BlastWheelDestroy(m_BlastWheelForceDirection.x);
}

}  // namespace Dorvane::Car_Level
