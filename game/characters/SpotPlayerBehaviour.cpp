/*
 * Turns a yes-or-no sight check per frame into a gradual spotted state. SightTest does the
 * geometry, cheapest checks first and the ray last, and leaves it to the caller's accept function
 * to judge what the ray met. SpotPlayerBehaviour supplies the player as target, and Update fills
 * or drains a progress value from the answer.
 */
#include "game/characters/SpotPlayerBehaviour.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/PlayerTarget.h"
#include "game/flow/PlayerLink.h"

#include <algorithm>
#include <cmath>

namespace Dorvane::Characters::Behaviours::NPC {

bool SightTest::Sees(engine::World& world, const engine::Vec3& eye, const engine::Vec3& forward, const engine::Vec3& target,
                     const std::function<bool(engine::SceneObject& hit)>& accept, engine::Vec3* direction) const {
    const engine::Vec3 dir = target + engine::Vec3(0.0f, 1.0f, 0.0f) - eye;
    // Written before any test, so the caller gets the unnormalised direction even when the result
    // is false.
    if (direction) *direction = dir;
    // Squared lengths are compared to spare a square root; with a range of 20 the limit is 400,
    // and a target at exactly 20 is not seen.
    if (glm::dot(dir, dir) >= maxDistance * maxDistance) return false;
    const float lengths = glm::length(dir) * glm::length(forward);
    float angle = 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. A
    // zero-length vector leaves the angle at 0.
    if (lengths >= 1e-15f) angle = glm::degrees(std::acos(std::clamp(glm::dot(dir, forward) / lengths, -1.0f, 1.0f)));
    // The limit is measured from the forward axis to one side, so 60 covers a cone 120 degrees
    // wide.
    if (angle >= fov) return false;
    auto* physics = engine::PhysicsWorld::Of(world);
    const float length = glm::length(dir);
    if (!physics || length < 1e-6f) return false;
    auto hit = physics->RaycastSingle(eye, dir / length, maxDistance, lineOfSightLayer, engine::QueryTriggers::Ignore);
    return hit && hit->object && accept(*hit->object);
}

void SpotPlayerBehaviour::Reflect(engine::TypeBuilder<SpotPlayerBehaviour>& t) {
    t.Field("m_MaxDistance", &SpotPlayerBehaviour::m_MaxDistance);
    t.Field("m_FOV", &SpotPlayerBehaviour::m_FOV);
    t.Field("m_LineOfSightLayer", &SpotPlayerBehaviour::m_LineOfSightLayer);
    t.Field("m_DelayToSpot", &SpotPlayerBehaviour::m_DelayToSpot);
    t.Field("m_DelayToForget", &SpotPlayerBehaviour::m_DelayToForget);
    t.Field("m_Offset", &SpotPlayerBehaviour::m_Offset);
}

bool SpotPlayerBehaviour::SeesPlayer() const {
    engine::World& world = GetWorld();
    engine::SceneObject* player = PlayerLink::FindPlayerObject(world);
    if (!player) return false;
    const SightTest test{m_MaxDistance, m_FOV, m_LineOfSightLayer};
    return test.Sees(world, GetTransform().Position() + m_Offset, GetTransform().Forward(), player->GetTransform().Position(),
                     [](engine::SceneObject& hit) {
                         if (hit.Tag() != "Player") return false;
                         IPlayerTarget* target = hit.GetComponentInParent<IPlayerTarget>();
                         if (!target) target = hit.GetComponentInChildren<IPlayerTarget>();
                         // A tagged object with no IPlayerTarget above or below it counts as
                         // visible; one that has it is seen only out of cover.
                         return !target || !target->IsInCover();
                     });
}

void SpotPlayerBehaviour::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    if (SeesPlayer()) {
        // With a delay of 1 second and 0.02-second frames, each frame adds 0.02, so about 50
        // frames fill it. A delay of zero or less fills it in one frame and avoids the division.
        m_SpottingProgress = std::clamp(m_SpottingProgress + (m_DelayToSpot > 0.0f ? dt / m_DelayToSpot : 1.0f), 0.0f, 1.0f);
        if (m_SpottingProgress >= 1.0f) spotted = true;
    } else {
        m_SpottingProgress = std::clamp(m_SpottingProgress - (m_DelayToForget > 0.0f ? dt / m_DelayToForget : 1.0f), 0.0f, 1.0f);
        // The flag changes only at the two ends: at a progress of 0.5 it keeps its earlier value,
        // so a short loss of sight does not clear it.
        if (m_SpottingProgress <= 0.0f) spotted = false;
    }
}

}  // namespace Dorvane::Characters::Behaviours::NPC
