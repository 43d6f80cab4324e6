#pragma once
// Hooks on the arms' animator states, run when the animator enters the state: the weapon's own bolt
// animation, a fixed sound, and a sound of the character or of the equipped weapon chosen by type.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "game/player/kit/AudioSettings.h"

#include <string>

namespace Tessaly::Brackwell {

class CharacterBehaviour;
class IAudioManagerService;
class InventoryBehaviour;

class BoltBehaviour final : public engine::StateMachineBehaviour {
    DORVANE_OBJECT(BoltBehaviour, engine::StateMachineBehaviour)

public:
    static constexpr const char* kStateBoltAction = "Bolt Action";
    static void Reflect(engine::TypeBuilder<BoltBehaviour>&) {}
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

private:
    engine::Ref<CharacterBehaviour> playerCharacter;
    engine::Ref<InventoryBehaviour> playerInventoryBehaviour;
};

class PlaySoundBehaviour final : public engine::StateMachineBehaviour {
    DORVANE_OBJECT(PlaySoundBehaviour, engine::StateMachineBehaviour)

public:
    std::string clip;
    AudioSettings settings{1.0f, 0.0f, true};

    static void Reflect(engine::TypeBuilder<PlaySoundBehaviour>& t);
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

class PlaySoundCharacterBehaviour final : public engine::StateMachineBehaviour {
    DORVANE_OBJECT(PlaySoundCharacterBehaviour, engine::StateMachineBehaviour)

public:
    enum class SoundType {
        GrenadeThrow = 0,
        Melee = 1,
        Holster = 2,
        Unholster = 3,
        Reload = 4,
        ReloadEmpty = 5,
        ReloadOpen = 6,
        ReloadInsert = 7,
        ReloadClose = 8,
        Fire = 9,
        FireEmpty = 10,
        BoltAction = 11,
    };

    float delay = 0.0f;
    SoundType soundType = SoundType::GrenadeThrow;
    AudioSettings audioSettings{1.0f, 0.0f, true};

    static void Reflect(engine::TypeBuilder<PlaySoundCharacterBehaviour>& t);
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    // The clip this hook plays for the character now; empty for none (no weapon, no clip).
    std::string ChooseClip(CharacterBehaviour& character) const;

private:
    engine::Ref<CharacterBehaviour> playerCharacter;
};

void RegisterCharacterStateHookEnums();

}  // namespace Tessaly::Brackwell
