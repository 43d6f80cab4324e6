/*
 * Keeps the booking of enemy places, finds where on the navigation mesh they lie, and removes them
 * from play. SetAsUsed records the occupant, and MoveOccupant later uses that record to tell the
 * enemy to pick another cover or standing place. The destroy methods first hand the place to the
 * parent cover system, then switch the object off.
 */
#include "game/characters/EnemyPlace.h"

#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "game/characters/AICharacter.h"
#include "game/characters/ICoverOccupant.h"
#include "game/flow/CoverSystem.h"

namespace Dorvane::Characters::Behaviours::NPC {

void EnemyPlace::Reflect(engine::TypeBuilder<EnemyPlace>& t) {
    t.Field("m_UnavailableAfterUse", &EnemyPlace::m_UnavailableAfterUse);
}

void EnemyPlace::SetAsUsed(bool value, AICharacter* occupant) {
    // Returns before the occupant is touched, so a single-use place keeps both its booking and its
    // last character when someone tries to free it.
    if (m_UnavailableAfterUse && isInUse && !value) return;
    isInUse = value;
    character.Reset(occupant);
}

namespace {
std::optional<engine::NavHit> NearestOnMesh(engine::World& world, const engine::Vec3& point, float within) {
    auto* navigation = world.GetSystem<engine::NavigationSystem>();
    return navigation ? navigation->Navigation().SamplePosition(point, within) : std::nullopt;
}
}  // namespace

engine::Vec3 EnemyPlace::GetPosition() const {
    const engine::Vec3 own = GetTransform().Position();
    auto hit = NearestOnMesh(GetWorld(), own, 1.0f);
    return hit ? hit->position : own;
}

// Much stricter than GetPosition's 1 unit: a place 0.5 from the mesh still gets a mesh position
// there but fails this test.
bool EnemyPlace::IsOnNavmesh() const { return NearestOnMesh(GetWorld(), GetTransform().Position(), 0.1f).has_value(); }

void EnemyPlace::MoveOccupant(bool cover) {
    AICharacter* occupant = character.Get();
    if (!occupant) return;
    // The behaviour is looked up on the occupant's object and its children; an occupant without
    // one is left where it is.
    auto* behaviour = occupant->GetObject().GetComponentInChildren<ICoverOccupant>();
    if (!behaviour) return;
    if (cover) behaviour->ForceChangeCurrentCover();
    else behaviour->ForceChangeCurrentStandingPlace();
}

void EnemyCoverPlace::Reflect(engine::TypeBuilder<EnemyCoverPlace>& t) {
    t.Field("m_Cover", &EnemyCoverPlace::m_Cover);
    t.Field("m_RotateTowardsPlayer", &EnemyCoverPlace::m_RotateTowardsPlayer);
    t.Field("m_WalkTo", &EnemyCoverPlace::m_WalkTo);
    t.Field("m_MoveDistance", &EnemyCoverPlace::m_MoveDistance);
}

engine::Vec3 EnemyCoverPlace::GetAimPosition() const {
    const engine::Vec3 position = GetTransform().Position();
    if (m_Cover == CoverType::Crouch) return position;
    // StandingLeft steps along the place's right axis, the other non-crouch types against it. With
    // a move distance of 0.75, that is +0.75 or -0.75 along Right.
    const float side = m_Cover == CoverType::StandingLeft ? 1.0f : -1.0f;
    return position + GetTransform().Right() * m_MoveDistance * side;
}

void EnemyCoverPlace::DestroyCover() {
    if (auto* system = GetComponentInParent<Environment::CoverSystem>()) system->DestroyCover(*this);
    GetObject().SetActive(false);
}

void EnemyStandingPlace::Reflect(engine::TypeBuilder<EnemyStandingPlace>& t) {
    t.Field("m_DisableCrouchFiring", &EnemyStandingPlace::m_DisableCrouchFiring);
}

void EnemyStandingPlace::DestroyStandingPlace() {
    // The system is told while the place is still active; with no system above, the place just
    // deactivates.
    if (auto* system = GetComponentInParent<Environment::CoverSystem>()) system->DestroyStandingPlace(*this);
    GetObject().SetActive(false);
}

}  // namespace Dorvane::Characters::Behaviours::NPC
