/*
 * Reacts to the arms' animator entering a state by starting a weapon animation or a sound. The
 * player is found through the service locator's game mode and kept once found, while the equipped
 * weapon and the audio service are looked up on every entry. A missing service, character, weapon
 * or clip ends the hook quietly, and the next entry tries again.
 */
#include "game/player/kit/CharacterStateHooks.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldCodec.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/GameServices.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/KitAudioClips.h"
#include "game/player/kit/WeaponBehaviour.h"

namespace Tessaly::Brackwell {

namespace {

// Gives null without a locator or game mode; the hooks store that null, and so repeat the search
// on their next entry.
CharacterBehaviour* FindPlayerCharacter() {
    if (ServiceLocator* registry = ServiceLocator::Current())
        if (auto* gameMode = registry->TryGet<IGameModeService>()) return gameMode->GetPlayerCharacter();
    return nullptr;
}

IAudioManagerService* AudioService() {
    ServiceLocator* registry = ServiceLocator::Current();
    return registry ? registry->TryGet<IAudioManagerService>() : nullptr;
}

}  // namespace

// Pairs each SoundType name with its enumerator's number, so the two lists must change together. A
// new weapon sound also needs a case in ChooseClip, whose default yields no clip.
void RegisterCharacterStateHookEnums() {
    using T = PlaySoundCharacterBehaviour::SoundType;
    engine::RegisterEnum<T>({{"GrenadeThrow", 0}, {"Melee", 1}, {"Holster", 2}, {"Unholster", 3}, {"Reload", 4},
                             {"ReloadEmpty", 5}, {"ReloadOpen", 6}, {"ReloadInsert", 7}, {"ReloadClose", 8},
                             {"Fire", 9}, {"FireEmpty", 10}, {"BoltAction", 11}});
}

void BoltBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (!playerCharacter) playerCharacter = FindPlayerCharacter();
    // The inventory is kept, but the weapon is asked for on each entry because it can change
    // between bolts.
    if (!playerInventoryBehaviour && playerCharacter) playerInventoryBehaviour = playerCharacter->GetInventory();
    WeaponBehaviour* weapon = playerInventoryBehaviour ? playerInventoryBehaviour->GetEquippedWeapon() : nullptr;
    // Plays on the weapon's own animator, not on the arms' animator that entered the state and is
    // passed in unnamed.
    if (engine::Animator* own = weapon ? weapon->GetAnimator() : nullptr) own->Play(kStateBoltAction);
}

void PlaySoundBehaviour::Reflect(engine::TypeBuilder<PlaySoundBehaviour>& t) {
    t.Field("clip", &PlaySoundBehaviour::clip).Field("settings", &PlaySoundBehaviour::settings);
}

// Plays its fixed clip at once and needs no character; an empty clip name means silence.
void PlaySoundBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (clip.empty()) return;
    if (IAudioManagerService* audio = AudioService()) audio->PlayOneShot(clip, settings);
}

void PlaySoundCharacterBehaviour::Reflect(engine::TypeBuilder<PlaySoundCharacterBehaviour>& t) {
    t.Field("delay", &PlaySoundCharacterBehaviour::delay)
        .Field("soundType", &PlaySoundCharacterBehaviour::soundType)
        .Field("audioSettings", &PlaySoundCharacterBehaviour::audioSettings);
}

std::string PlaySoundCharacterBehaviour::ChooseClip(CharacterBehaviour& character) const {
    // Throw and melee sounds belong to the character and are settled before the weapon check, so
    // they work with empty hands.
    if (soundType == SoundType::GrenadeThrow) return KitAudioClips::PickRandom(character.GetAudioClipsGrenadeThrow());
    if (soundType == SoundType::Melee) return KitAudioClips::PickRandom(character.GetAudioClipsMelee());
    InventoryBehaviour* inventory = character.GetInventory();
    const WeaponBehaviour* weapon = inventory ? inventory->GetEquippedWeapon() : nullptr;
    if (!weapon) return {};
    switch (soundType) {
        case SoundType::Holster: return weapon->GetAudioClipHolster();
        case SoundType::Unholster: return weapon->GetAudioClipUnholster();
        case SoundType::Reload: return weapon->GetAudioClipReload();
        case SoundType::ReloadEmpty: return weapon->GetAudioClipReloadEmpty();
        case SoundType::ReloadOpen: return weapon->GetAudioClipReloadOpen();
        case SoundType::ReloadInsert: return weapon->GetAudioClipReloadInsert();
        case SoundType::ReloadClose: return weapon->GetAudioClipReloadClose();
        case SoundType::Fire: return weapon->GetAudioClipFire();
        case SoundType::FireEmpty: return weapon->GetAudioClipFireEmpty();
        case SoundType::BoltAction: return weapon->GetAudioClipBoltAction();
        // Also catches a number outside the enum, which then plays nothing.
        default: return {};
    }
}

// The clip is chosen on entry and only its playback waits for the delay, so swapping weapons
// meanwhile does not change the sound.
void PlaySoundCharacterBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (!playerCharacter) playerCharacter = FindPlayerCharacter();
    if (!playerCharacter) return;
    const std::string clip = ChooseClip(*playerCharacter);
    if (clip.empty()) return;
    if (IAudioManagerService* audio = AudioService()) audio->PlayOneShotDelayed(clip, audioSettings, delay);
}

}  // namespace Tessaly::Brackwell
