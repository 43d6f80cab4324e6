#pragma once
// The playable characters and the equipped one, saved by UniqueName under "EquippedCharacterKey".
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "framework/ICleanupOnExitingPlaymode.h"
#include "framework/ScriptableSingletonBase.h"
#include "game/progression/PlayerData.h"

#include <vector>

namespace Dorvane::Characters {

class PlayerManager : public KorvaKit::Utilities::ScriptableSingletonBase<PlayerManager>,
                      public KorvaKit::ResetAndCleanupUtilities::ICleanupOnExitingPlaymode {
    DORVANE_OBJECT(PlayerManager, KorvaKit::Utilities::ScriptableSingletonBase<PlayerManager>)

public:
    static constexpr const char* EquippedCharacterSaveKey = "EquippedCharacterKey";

    engine::Ref<PlayerData> m_DefaultCharacter;
    std::vector<engine::Ref<PlayerData>> CharacterDatas;

    // The cached character, else the one whose UniqueName is saved (the default character's while
    // nothing is saved); null when none matches, and the next read tries again.
    PlayerData* CurrenlyEquippedCharacter();
    void EquipCharacter(PlayerData* character);
    void Initialize() {}
    void Cleanup() override;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<PlayerManager>& t);

private:
    engine::Ref<PlayerData> currenlyEquippedCharacter;
};

}  // namespace Dorvane::Characters
