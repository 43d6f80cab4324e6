#pragma once
// Places that level designers put into a fighting area for enemies: cover places, where an enemy hides
// and leans or rises out to shoot, and open standing places. The area's cover system hands free ones
// out; one enemy at a time books a place.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/flow/CoverSystemPlace.h"

#include <cstdint>

namespace Dorvane::Characters {
class AICharacter;
}

namespace Dorvane::Characters::Behaviours::NPC {

class EnemyPlace : public Environment::CoverSystemPlace {
    DORVANE_OBJECT(EnemyPlace, Environment::CoverSystemPlace)

public:
    bool m_UnavailableAfterUse = false;

    static void Reflect(engine::TypeBuilder<EnemyPlace>& t);

    // Freeing passes false and no character. A place that is unavailable after use stays booked.
    void SetAsUsed(bool value, AICharacter* character);
    bool IsInUse() const { return isInUse; }
    AICharacter* Character() const { return character.Get(); }

    // The nearest navigation-mesh point within 1 unit of the place, else the place itself.
    engine::Vec3 GetPosition() const;
    bool IsOnNavmesh() const;

    // CoverSystemPlace
    Kind PlaceKind() const override { return Kind::Other; }
    bool IsPlaceInUse() const override { return isInUse; }
    void MoveOccupantAway() override {}

protected:
    void MoveOccupant(bool cover);

private:
    engine::Ref<AICharacter> character;
    bool isInUse = false;
};

class EnemyCoverPlace : public EnemyPlace {
    DORVANE_OBJECT(EnemyCoverPlace, EnemyPlace)

public:
    enum class CoverType : std::int32_t { Crouch = 0, StandingLeft = 1, StandingRight = 2, CrouchWalk = 3 };

    CoverType m_Cover = CoverType::Crouch;
    bool m_RotateTowardsPlayer = false;
    engine::Ref<engine::SceneObject> m_WalkTo;
    float m_MoveDistance = 0.75f;

    static void Reflect(engine::TypeBuilder<EnemyCoverPlace>& t);

    CoverType Cover() const { return m_Cover; }
    engine::SceneObject* WalkTo() const { return m_WalkTo.Get(); }
    float MoveDistance() const { return m_MoveDistance; }

    bool ShouldRotateTowardsPlayer() const { return m_Cover == CoverType::Crouch && m_RotateTowardsPlayer; }
    // Where the enemy stands while firing from this cover.
    engine::Vec3 GetAimPosition() const;
    // The cover system above drops the place (moving its occupant), then the place deactivates.
    void DestroyCover();

    Kind PlaceKind() const override { return Kind::Cover; }
    void MoveOccupantAway() override { MoveOccupant(true); }
};

class EnemyStandingPlace : public EnemyPlace {
    DORVANE_OBJECT(EnemyStandingPlace, EnemyPlace)

public:
    bool m_DisableCrouchFiring = false;

    static void Reflect(engine::TypeBuilder<EnemyStandingPlace>& t);

    bool DisableCrouchFiring() const { return m_DisableCrouchFiring; }
    void DestroyStandingPlace();

    Kind PlaceKind() const override { return Kind::Standing; }
    void MoveOccupantAway() override { MoveOccupant(false); }
};

}  // namespace Dorvane::Characters::Behaviours::NPC
