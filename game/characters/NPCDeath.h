#pragma once
// How a non-player character falls when it dies. The body either plays a death animation chosen by the
// bone the killing bullet struck and the side it came from, and then goes limp, or turns into a ragdoll
// at once (explosions, leg hits, standing cover, no room to fall, or m_ForceRagdoll). A death animation
// plays only when a ray finds no wall between the body and where it lands and a second ray finds a floor
// there. Five seconds after going limp the ragdoll is frozen.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <vector>

namespace engine {
class Animator;
class Rig;
}  // namespace engine

namespace Dorvane {
class CharacterExplosionDamageResponse;
}

namespace Dorvane::Characters {

class AICharacter;
class Character;

class DamageReceiver;
class IAlertSource;
class ICoverQueries;
class RagdollActivator;

class NPCDeathAnimationData : public engine::DataAsset {
    DORVANE_OBJECT(NPCDeathAnimationData, engine::DataAsset)

public:
    int AnimationTransitionID = 0;
    engine::Vec3 WallCheckPos{0.0f, 1.0f, -1.5f};  // body space: landing spot, ray height
    float RagdollActivationDelay = 2.0f;

    static void Reflect(engine::TypeBuilder<NPCDeathAnimationData>& t);
};

class NPCDeathData : public engine::DataAsset {
    DORVANE_OBJECT(NPCDeathData, engine::DataAsset)

public:
    using List = std::vector<engine::Ref<NPCDeathAnimationData>>;
    List StandingFrontHeadshot;
    List StandingFrontLeftShoulder;
    List StandingFrontRightShoulder;
    List StandingFrontChest;
    List StandingBackChest;
    List StandingFrontBelly;
    List StandingBackBelly;
    List CrouchFrontHeadshot;
    List CrouchFrontChest;

    static void Reflect(engine::TypeBuilder<NPCDeathData>& t);
};

class NPCDeath : public engine::Component {
    DORVANE_OBJECT(NPCDeath, engine::Component)

public:
    engine::Ref<NPCDeathData> m_NPCDeathData;
    std::uint32_t m_ObstacleLayer = 1u;  // walls and floors for the room test
    bool m_ForceRagdoll = false;

    static void Reflect(engine::TypeBuilder<NPCDeath>& t);

    void Start() override;

    bool IsRagdollActivated() const { return _isRagdollActivated; }
    // The animation last started (null while none has).
    const NPCDeathAnimationData* PlayingDeathAnimation() const { return playing.Get(); }

private:
    enum class Choice { None, Head, Chest, Belly, LeftArm, RightArm, Limp };

    void OnCharacterDied();
    void OnKillingHit(DamageReceiver& part);
    void OnAnyHit();
    void EnableRagdoll();
    void Play(Choice choice, DamageReceiver& part);
    void PlayFrom(const NPCDeathData::List& list);
    void PlayDeathAnimation(const NPCDeathAnimationData& data);
    bool IsCrouching() const;
    bool IsAlerted() const;
    bool FromFront(const DamageReceiver& part) const;

    engine::Ref<Character> character;
    engine::Ref<RagdollActivator> ragdoll;
    engine::Ref<engine::Animator> animator;
    engine::Ref<CharacterExplosionDamageResponse> explosionResponse;
    ICoverQueries* cover = nullptr;
    IAlertSource* alert = nullptr;
    engine::Ref<NPCDeathAnimationData> playing;
    bool _isRagdollActivated = false;
    float _enabledAnimationAt = 0.0f;
    engine::Tween limpLater;
    engine::Tween freezeLater;
};

// On death the aim rigs drop to zero.
class ResetIkAfterDeath : public engine::Component {
    DORVANE_OBJECT(ResetIkAfterDeath, engine::Component)

public:
    engine::Ref<AICharacter> m_AiCharacter;
    std::vector<engine::Ref<engine::Rig>> m_Rigs;

    static void Reflect(engine::TypeBuilder<ResetIkAfterDeath>& t);
    void Start() override;

private:
    engine::Subscription death;
};

}  // namespace Dorvane::Characters
