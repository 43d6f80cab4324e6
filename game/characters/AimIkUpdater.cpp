/*
 * Turns an enemy's aim on and off by easing the weight of its aim rig, and keeps the rig's
 * constraints pointed at the player's eye. Callers set a target weight and speed, and Update
 * closes the gap frame by frame. A change of rig goes through Init again, because the sources
 * belong to the rig's own constraints.
 */
#include "game/characters/AimIkUpdater.h"

#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/characters/PlayerTarget.h"
#include "game/flow/PlayerLink.h"

#include <algorithm>

namespace Dorvane::Characters::Behaviours::NPC {

void AimIkUpdater::Reflect(engine::TypeBuilder<AimIkUpdater>& t) {
    t.Field("m_RigBuilder", &AimIkUpdater::m_RigBuilder);
    t.Field("m_AimIk", &AimIkUpdater::m_AimIk);
}

void AimIkUpdater::Start() {
    if (engine::Rig* rig = m_AimIk.Get()) _targetWeight = rig->Weight();
    Init();
}

// Clears the sources before adding the eye, so repeated calls never pile up duplicates; with no
// player the constraints keep no source. The build comes last so that it takes in the new sources.
void AimIkUpdater::Init() {
    engine::Rig* rig = m_AimIk.Get();
    if (!rig) return;
    auto* player = PlayerLink::Find<IPlayerTarget>(GetWorld());
    engine::SceneObject* eye = player ? player->Eye() : nullptr;
    for (engine::MultiAimConstraint* constraint : rig->GetObject().GetComponentsInChildren<engine::MultiAimConstraint>(true)) {
        constraint->Sources().clear();
        if (eye) constraint->Sources().push_back({engine::Ref<engine::SceneObject>(eye), 1.0f});
    }
    if (engine::RigBuilder* builder = m_RigBuilder.Get()) builder->Build();
}

void AimIkUpdater::Update() {
    engine::Rig* rig = m_AimIk.Get();
    if (!rig) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    const float w = rig->Weight();
    // Closes a share of the remaining gap, so the blend slows as it nears the target: at speed 5
    // and a 0.02 s frame the share is 0.1, taking a weight of 0 towards 1 to 0.1, then 0.19. The
    // inner clamp stops a long frame from overshooting.
    rig->SetWeight(std::clamp(w + (_targetWeight - w) * std::clamp(_speed * dt, 0.0f, 1.0f), 0.0f, 1.0f));
}

void AimIkUpdater::SetAimIkWeight(float targetWeight, float speed) {
    _targetWeight = targetWeight;
    _speed = speed;
}

// Sets the target as well as the weight, or the next Update would start blending back to the old
// target.
void AimIkUpdater::SetAimIkForced(float targetWeight) {
    _targetWeight = targetWeight;
    if (engine::Rig* rig = m_AimIk.Get()) rig->SetWeight(targetWeight);
}

void AimIkUpdater::SetAimIK(engine::Rig* rig) {
    m_AimIk.Reset(rig);
    Init();
}

float AimIkUpdater::CurrentWeight() const { return m_AimIk ? m_AimIk->Weight() : 0.0f; }

}  // namespace Dorvane::Characters::Behaviours::NPC
