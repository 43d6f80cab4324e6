/*
 * Decides how a dead character falls, starting from events of the character and its damage
 * receivers. A killing hit goes through OnKillingHit, which turns the bone's name into a Choice,
 * then Play, which picks a list by stance and side, PlayFrom, which draws an entry, and
 * PlayDeathAnimation, which tests the room and starts it. Wherever a step on that path cannot
 * supply an animation it ends in EnableRagdoll, which acts once. ResetIkAfterDeath works apart
 * from this and releases the aim rigs on death.
 */
#include "game/characters/NPCDeath.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "framework/RandomNumber.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/Character.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/ExplosionResponses.h"
#include "game/characters/IAlertSource.h"
#include "game/characters/ICoverQueries.h"
#include "game/characters/RagdollActivator.h"

#include <cmath>
#include <string_view>

namespace Dorvane::Characters {

void NPCDeathAnimationData::Reflect(engine::TypeBuilder<NPCDeathAnimationData>& t) {
    t.Field("AnimationTransitionID", &NPCDeathAnimationData::AnimationTransitionID);
    t.Field("WallCheckPos", &NPCDeathAnimationData::WallCheckPos);
    t.Field("RagdollActivationDelay", &NPCDeathAnimationData::RagdollActivationDelay);
}

void NPCDeathData::Reflect(engine::TypeBuilder<NPCDeathData>& t) {
    t.Field("StandingFrontHeadshot", &NPCDeathData::StandingFrontHeadshot);
    t.Field("StandingFrontLeftShoulder", &NPCDeathData::StandingFrontLeftShoulder);
    t.Field("StandingFrontRightShoulder", &NPCDeathData::StandingFrontRightShoulder);
    t.Field("StandingFrontChest", &NPCDeathData::StandingFrontChest);
    t.Field("StandingBackChest", &NPCDeathData::StandingBackChest);
    t.Field("StandingFrontBelly", &NPCDeathData::StandingFrontBelly);
    t.Field("StandingBackBelly", &NPCDeathData::StandingBackBelly);
    t.Field("CrouchFrontHeadshot", &NPCDeathData::CrouchFrontHeadshot);
    t.Field("CrouchFrontChest", &NPCDeathData::CrouchFrontChest);
}

void NPCDeath::Reflect(engine::TypeBuilder<NPCDeath>& t) {
    t.Field("m_NPCDeathData", &NPCDeath::m_NPCDeathData);
    t.Field("m_ObstacleLayer", &NPCDeath::m_ObstacleLayer);
    t.Field("m_ForceRagdoll", &NPCDeath::m_ForceRagdoll);
}

void NPCDeath::Start() {
    character.Reset(GetComponentInParent<Character>());
    ragdoll.Reset(GetComponentInParent<RagdollActivator>());
    explosionResponse.Reset(GetObject().GetComponentInChildren<CharacterExplosionDamageResponse>());
    if (Character* body = character.Get()) {
        animator.Reset(body->GetAnimator());
        cover = body->GetObject().GetComponentInChildren<ICoverQueries>();
        alert = body->GetComponent<IAlertSource>();
        Listen(body->OnDead, [this](Character&) { OnCharacterDied(); });
    } else {
        engine::log::Error("NPCDeath on \"{}\" belongs to no character", GetObject().Path());
    }
    // Receivers are searched from the character's root, so that hits on limbs outside this
    // object's own branch are heard too; without a character the search starts here.
    const engine::SceneObject& root = character ? character->GetObject() : GetObject();
    for (DamageReceiver* part : root.GetComponentsInChildren<DamageReceiver>()) {
        Listen(part->OnHealthReachedZero, [this](DamageReceiver& hit) { OnKillingHit(hit); });
        Listen(part->OnProjectileHit, [this] { OnAnyHit(); });
    }
}

// An explosion is handled here because it needs no bone or bullet direction. Other deaths pass
// through without effect and are left to OnKillingHit.
void NPCDeath::OnCharacterDied() {
    if (CharacterExplosionDamageResponse* response = explosionResponse.Get(); response && response->DeadViaExplosion) EnableRagdoll();
}

void NPCDeath::EnableRagdoll() {
    // One switch: a later call (the end of a death animation after a bullet cut it short) changes nothing.
    if (_isRagdollActivated) return;
    _isRagdollActivated = true;
    // The timer may still be running when a second bullet or an explosion brings the fall forward.
    limpLater.Kill();
    if (RagdollActivator* activator = ragdoll.Get()) {
        activator->ActiveRagdoll(true);
        // The call comes five seconds later, when the activator may be gone, so it holds a Ref and
        // looks again instead of keeping the raw pointer.
        engine::Ref<RagdollActivator> held(activator);
        freezeLater = engine::Tweens::DelayedCall(5.0f, [held] {
                          if (RagdollActivator* a = held.Get()) a->DisableRagdollAfterDeath();
                      }).SetLink(Life());
    }
}

void NPCDeath::OnKillingHit(DamageReceiver& part) {
    const Character* body = character.Get();
    // The character must already be marked dead when the part reports zero health; a part that is
    // used up on a living body starts no fall.
    if (!body || !body->IsDead) return;
    if (m_ForceRagdoll || (cover && cover->IsInStandingCoverRightNow())) {
        EnableRagdoll();
        return;
    }
    const std::string_view name = part.GetObject().Name();
    Choice choice = Choice::None;
    // Whole names are compared, so this table has to change together with the skeleton's bone
    // names. A hit on a forearm or hand counts as a chest hit if the character was alerted and
    // otherwise drops it limp, as leg hits do. A name not listed stays None, on which Play returns
    // without starting anything.
    if (name == "mixamorig:Head") choice = Choice::Head;
    else if (name == "mixamorig:Spine1") choice = Choice::Chest;
    else if (name == "mixamorig:Hips") choice = Choice::Belly;
    else if (name == "mixamorig:LeftArm") choice = Choice::LeftArm;
    else if (name == "mixamorig:RightArm") choice = Choice::RightArm;
    else if (name == "mixamorig:LeftForeArm" || name == "mixamorig:LeftHand" || name == "mixamorig:RightForeArm" ||
             name == "mixamorig:RightHand")
        choice = IsAlerted() ? Choice::Chest : Choice::Limp;
    else if (name == "mixamorig:LeftUpLeg" || name == "mixamorig:LeftLeg" || name == "mixamorig:LeftFoot" ||
             name == "mixamorig:RightUpLeg" || name == "mixamorig:RightLeg" || name == "mixamorig:RightFoot")
        choice = Choice::Limp;
    Play(choice, part);
}

bool NPCDeath::IsCrouching() const { return cover && cover->IsCrouchingRightNow(); }

// Whether an alert woke it before it died: death itself latches the alert controller.
bool NPCDeath::IsAlerted() const { return alert && alert->HasBeenAlerted(); }

// Compares the character's forward with the direction back to where the bullet was spawned. Facing
// (0, 0, 1), a bullet now at z 1 that was spawned at z 10 gives a dot product of 1, the front; one
// at z -1 spawned at z -10 gives -1, the back.
bool NPCDeath::FromFront(const DamageReceiver& part) const {
    const ProjectileSnapshot& bullet = part.LastHitProjectile();
    const engine::Vec3 back = bullet.spawnPosition - bullet.position;
    const float length = glm::length(back);
    // A bullet that has not moved has no direction to normalise and counts as coming from the
    // front.
    if (length <= 1e-6f) return true;
    const engine::Vec3 forward = character->GetTransform().Forward();
    return glm::dot(forward, back / length) >= -1e-6f;  // 90 degrees or less
}

void NPCDeath::Play(Choice choice, DamageReceiver& part) {
    NPCDeathData* data = m_NPCDeathData.Get();
    // Tested before the missing-data case, so that None does not turn into a ragdoll when no asset
    // is set.
    if (choice == Choice::None) return;
    if (choice == Choice::Limp || !data) {
        EnableRagdoll();
        return;
    }
    // Crouching lists exist for the head and the chest alone, which is why a crouched arm hit
    // below becomes a ragdoll. Head hits have no list for the back, so their side is not asked.
    const bool crouching = IsCrouching();
    switch (choice) {
        case Choice::Head: PlayFrom(crouching ? data->CrouchFrontHeadshot : data->StandingFrontHeadshot); break;
        case Choice::Chest: {
            if (crouching) {
                PlayFrom(data->CrouchFrontChest);
            } else if (!FromFront(part)) {
                PlayFrom(data->StandingBackChest);
            } else {
                const engine::Vec3 bullet = part.LastHitProjectile().position;
                const engine::Transform& chest = part.GetTransform();
                // A bullet within 0.2 of the chest bone counts as central; farther out it takes a
                // shoulder list. The distance includes height, which is dropped afterwards so that
                // only left and right decide the side.
                if (glm::length(bullet - chest.Position()) > 0.2f) {
                    engine::Vec3 toBullet = bullet - chest.Position();
                    engine::Vec3 forward = chest.Forward();
                    toBullet.y = 0.0f;
                    forward.y = 0.0f;
                    // The signed angle about up from the chest's forward to the bullet is positive on its right.
                    const float signedSide = glm::cross(forward, toBullet).y;
                    // With forward (0, 0, 1) and a bullet offset of (0.3, 0, 0.1) the value is
                    // 0.3, so the right shoulder list is used; exactly 0 falls to the left.
                    PlayFrom(signedSide > 0.0f ? data->StandingFrontRightShoulder : data->StandingFrontLeftShoulder);
                } else {
                    PlayFrom(data->StandingFrontChest);
                }
            }
            break;
        }
        case Choice::Belly: PlayFrom(FromFront(part) ? data->StandingFrontBelly : data->StandingBackBelly); break;
        case Choice::LeftArm:
            if (crouching) EnableRagdoll();
            else PlayFrom(FromFront(part) ? data->StandingFrontLeftShoulder : data->StandingBackChest);
            break;
        case Choice::RightArm:
            if (crouching) EnableRagdoll();
            else PlayFrom(FromFront(part) ? data->StandingFrontRightShoulder : data->StandingBackChest);
            break;
        default: break;
    }
}

void NPCDeath::PlayFrom(const NPCDeathData::List& list) {
    if (list.empty()) {
        // Authored data misses the list this death needs: fall as a ragdoll rather than stand.
        engine::log::Error("NPCDeath on \"{}\": the death data has no animation for this hit", GetObject().Path());
        EnableRagdoll();
        return;
    }
    const engine::Ref<NPCDeathAnimationData>& entry = KorvaKit::Utilities::RandomNumber::GetRandomElement(list);
    // A list can hold an entry whose asset is not set, and that too must end in a fall.
    if (!entry) {
        EnableRagdoll();
        return;
    }
    PlayDeathAnimation(*entry);
}

void NPCDeath::PlayDeathAnimation(const NPCDeathAnimationData& data) {
    const engine::Transform& body = character->GetTransform();
    // The offset is split: x and z are scaled and turned with the body, while y is added as a
    // plain height. With the default (0, 1, -1.5), scale 1 and a body at the origin facing +z, the
    // wall ray starts at (0, 1, 0) and runs 1.5 backwards, and the floor ray drops from (0, 1,
    // -1.5).
    engine::Vec3 flat = data.WallCheckPos;
    flat.y = 0.0f;
    const engine::Vec3 landing = body.TransformDirection(flat * body.LossyScale());
    const engine::Vec3 start = body.Position() + engine::Vec3(0.0f, data.WallCheckPos.y, 0.0f);
    auto* physics = engine::PhysicsWorld::Of(GetWorld());
    if (physics) {
        const float length = glm::length(landing);
        // An animation that falls on the spot has no direction to normalise, so the wall ray is
        // skipped and the floor ray alone decides.
        if (length > 1e-6f && physics->RaycastSingle(start, landing / length, length, m_ObstacleLayer, engine::QueryTriggers::Ignore)) {
            EnableRagdoll();
            return;
        }
        // The ray is 2 long, so from the default height of 1 it still accepts a floor up to 1
        // below the body's position.
        if (!physics->RaycastSingle(start + landing, engine::Vec3(0.0f, -1.0f, 0.0f), 2.0f, m_ObstacleLayer, engine::QueryTriggers::Ignore)) {
            EnableRagdoll();
            return;
        }
    }
    if (engine::Animator* own = animator.Get()) {
        // Layer indices are checked against the count because animators may have fewer layers:
        // with four, layer 2 is raised and only layer 3 is muted. Muting the higher layers keeps
        // them from blending over the death pose.
        if (own->LayerCount() > 2) own->SetLayerWeight(2, 1.0f);
        for (int layer = 3; layer <= 5 && layer < own->LayerCount(); ++layer) own->SetLayerWeight(layer, 0.0f);
        own->SetInt(AnimHashes::Death, data.AnimationTransitionID);
    }
    // The cast is needed because the Ref holds a non-const type; PlayingDeathAnimation hands the
    // asset out as const again.
    playing.Reset(const_cast<NPCDeathAnimationData*>(&data));
    _enabledAnimationAt = static_cast<float>(GetWorld().GetTime().TimeSinceStart());
    limpLater = engine::Tweens::DelayedCall(data.RagdollActivationDelay, [this] { EnableRagdoll(); }).SetLink(Life());
}

// Lets later bullets cut a death animation short. The 0.35 s of grace keeps hits that arrive
// together with the killing one from doing so: after a start at 12.0 a hit at 12.2 is ignored and
// one at 12.5 brings the ragdoll. If no animation was started the stamp is still 0, so a dead body
// goes limp at a hit once the clock has passed 0.35.
void NPCDeath::OnAnyHit() {
    const Character* body = character.Get();
    if (!body || !body->IsDead || _isRagdollActivated) return;
    const float now = static_cast<float>(GetWorld().GetTime().TimeSinceStart());
    if (now - _enabledAnimationAt > 0.35f) EnableRagdoll();
}

void ResetIkAfterDeath::Reflect(engine::TypeBuilder<ResetIkAfterDeath>& t) {
    t.Field("m_AiCharacter", &ResetIkAfterDeath::m_AiCharacter);
    t.Field("m_Rigs", &ResetIkAfterDeath::m_Rigs);
}

void ResetIkAfterDeath::Start() {
    // A character set in the field wins over the one found among the parents.
    AICharacter* body = m_AiCharacter ? m_AiCharacter.Get() : GetComponentInParent<AICharacter>();
    if (!body) return;
    // Rigs that kept their weight would go on pulling the limbs towards the aim while the body
    // falls. Empty entries in m_Rigs are passed over.
    death = body->OnDead.Subscribe([this](Character&) {
        death = {};
        for (const auto& rig : m_Rigs)
            if (engine::Rig* r = rig.Get()) r->SetWeight(0.0f);
    });
}

}  // namespace Dorvane::Characters
