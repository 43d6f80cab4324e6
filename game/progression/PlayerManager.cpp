/*
 * Resolves the equipped character from its saved UniqueName and caches it. EquipCharacter updates
 * the cache and the key together, so they agree; Cleanup drops only the cache, and the next read
 * finds the character again from the key.
 */
#include "game/progression/PlayerManager.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Dorvane::Characters {

void PlayerManager::Reflect(engine::TypeBuilder<PlayerManager>& t) {
    t.Field("m_DefaultCharacter", &PlayerManager::m_DefaultCharacter).Field("CharacterDatas", &PlayerManager::CharacterDatas);
}

void PlayerManager::OnEnable() {
    KorvaKit::ResetAndCleanupUtilities::RegisterForCleanupOnExitingPlayMode(*this);
    InitializeSingletonRuntime(this);
}

PlayerData* PlayerManager::CurrenlyEquippedCharacter() {
    if (currenlyEquippedCharacter) return currenlyEquippedCharacter.Get();
    const std::string fallback = m_DefaultCharacter ? m_DefaultCharacter->UniqueName : std::string();
    // The default applies only while the key is missing; a saved name that matches no character
    // gives null, not the default.
    const std::string saved = engine::PlayerPrefs::GetString(EquippedCharacterSaveKey, fallback);
    for (const auto& character : CharacterDatas) {
        if (character && character->UniqueName == saved) {
            currenlyEquippedCharacter = character;
            return character.Get();
        }
    }
    return nullptr;
}

void PlayerManager::EquipCharacter(PlayerData* character) {
    if (!character) return;
    currenlyEquippedCharacter.Reset(character);
    engine::PlayerPrefs::SetString(EquippedCharacterSaveKey, character->UniqueName);
}

void PlayerManager::Cleanup() { currenlyEquippedCharacter.Reset(); }

}  // namespace Dorvane::Characters
