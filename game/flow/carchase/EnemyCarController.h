#pragma once
// An enemy car of the car chase: armed riders in a car that drives on the road's navigation mesh in a
// lane beside the player's car (x = -2 or +2, opposite the last car that started) and lets its riders
// fire only while it is close. It is destroyed once, in one of three ways: its health runs out (it
// explodes where it is), a wheel is shot out (it swerves, jumps and flips) or its last rider dies (it
// veers into the nearest building beside the road, or explodes where it is when there is none). The
// wreck replaces the car and the car's object goes away two seconds later.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Collider;
class NavMeshAgent;
class NavMeshObstacle;
class ParticleSystem;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace KorvaKit::Utilities {
class TriggerEventLauncher;
}

namespace Dorvane {
class ExplosionBehaviour;
}

namespace Dorvane::Characters {
class Character;
class Health;
class HitEffect;
namespace Behaviours::NPC {
class GunAttackBehaviour;
class GunWeapon;
}  // namespace Behaviours::NPC
}  // namespace Dorvane::Characters

namespace Dorvane::Car_Level {

class EnemyCarController : public engine::Component {
    DORVANE_OBJECT(EnemyCarController, engine::Component)

public:
    // Half the road between the two lanes: a lane's world x is LeftOrRight x this.
    static constexpr float kLaneOffset = 2.0f;
    static constexpr float kRayLength = 20.0f;
    static constexpr float kBlastImpulse = 2000.0f;
    // How far past the building's face along the road the crash ends.
    static constexpr float kClashAhead = 20.0f;
    static constexpr float kWreckLifetime = 2.0f;

    engine::Ref<engine::SceneObject> m_Target;
    engine::Ref<KorvaKit::Utilities::TriggerEventLauncher> m_RoomStartTrigger;
    bool StartAtRoomStartTrigger = false;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::ParticleSystem> m_BlastParticle;
    engine::Ref<ExplosionBehaviour> m_ExplosionBehaviour;
    std::uint32_t m_IgnoreLayers = 0;
    std::vector<engine::Ref<engine::SceneObject>> m_ActualCar;
    std::vector<engine::Ref<engine::SceneObject>> m_BrokenCar;
    engine::Ref<Characters::HitEffect> m_HitEffect;
    std::vector<engine::Ref<engine::TrailRenderer>> m_WheelSkidMarksTrailRenderer;
    bool m_WheelSkidMarkAlwaysOn = false;
    std::vector<engine::Ref<Characters::Character>> NpcArray;
    float m_BulletTrailForwardOffset = 0.0f;
    float m_TriggeredDistance = 25.0f;

    // The cars chasing now, in the order they started; a car leaves it when it is destroyed.
    static std::vector<EnemyCarController*> ActiveCars;

    static void Reflect(engine::TypeBuilder<EnemyCarController>& t);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void StartChasingTarget();
    void RoomStart(engine::SceneObject& trigger, engine::Collider& other);
    void Move();
    void OnNpcDied(Characters::Character& npc);
    void OnDamageTaken(int damageDealt, int currentHealth);
    void InstanceDestroy();
    void CheckBuildingDestroy();
    void BuildingClashDestroy();
    void BlastWheelDestroy(float dir);
    void SetAsDestroyed();
    void SetAfterClash();
    void StartSkidMarksOn();
    void StartSkidMarksOff();
    // Gravity on and kinematic off when true, the reverse when false.
    void CarPhysicTurnOnAndOff(bool state);
    // Authoring: NpcArray = every character below the car.
    void GetAllNpc();

    bool IsCarStart() const { return isCarStart; }
    bool IsCarDestroy() const { return isCarDestroy; }
    int LeftOrRight() const { return leftOrRight; }
    Characters::Health* Health() const { return health.Get(); }
    engine::NavMeshAgent* Agent() const { return _agent.Get(); }
    int EnemyKillCount() const { return _enemyKillCount; }
    const engine::Vec3& BuildingClashPoint() const { return _buildingClashPoint; }
    // Whether the riders may fire now (what the last physics step decided).
    bool RidersMayFire() const { return ridersMayFire; }
    // The point a car crashes into for a building hit at `hitPoint` (the face the ray met).
    static engine::Vec3 ClashPointFor(const engine::Vec3& hitPoint);

private:
    std::optional<engine::Vec3> BuildingCandidate(const engine::Vec3& origin, const engine::Vec3& direction) const;
    void StopDriving();
    void SetRidersMayFire(bool mayFire);

    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::NavMeshObstacle> _obstacle;
    engine::Ref<Characters::Health> health;
    engine::Ref<engine::Collider> ownCollider;
    bool isCarStart = false;
    bool isCarDestroy = false;
    bool _instanceDestroy = false;
    bool ridersMayFire = false;
    int leftOrRight = -1;
    int _enemyKillCount = 0;
    engine::Vec3 _buildingClashPoint{0.0f};
    std::vector<engine::Ref<Characters::Behaviours::NPC::GunWeapon>> _gunWeaponList;
    std::vector<engine::Ref<Characters::Behaviours::NPC::GunAttackBehaviour>> _gunAttackBehaviours;
    std::vector<engine::Vec3> _npcInitialPositions;
};

// A breakable wheel: a trigger at the wheel. Something on one of m_IntractableLayers (a bullet) entering
// it shoots the wheel off: a loose wheel flies away and the car swerves to the side m_BlastWheelForceDirection.x
// points to.
class CarWheelBlastController : public engine::Component {
    DORVANE_OBJECT(CarWheelBlastController, engine::Component)

public:
    engine::Ref<EnemyCarController> m_EnemyCarController;
    std::uint32_t m_IntractableLayers = 0;
    std::string m_BlastWheel;  // template of the loose wheel
    float m_BlastWheelForce = 10.0f;
    engine::Vec3 m_BlastWheelForceDirection{1.0f, 0.0f, 0.0f};

    static void Reflect(engine::TypeBuilder<CarWheelBlastController>& t);

    void OnTriggerEnter(engine::Collider& other) override;
    // The same as a qualifying contact (the bot's and the tests' way in is the contact itself).
    void BlowWheel();
    bool IsBlown() const { return blown; }

private:
    bool blown = false;
};

}  // namespace Dorvane::Car_Level
