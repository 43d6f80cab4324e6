#pragma once
// The kit's two services: the game mode, which hands out the player character, and the one-shot audio.
#include "engine/core/Ref.h"
#include "game/player/kit/AudioSettings.h"
#include "game/player/kit/ServiceLocator.h"

#include <string>

namespace engine {
class World;
}

namespace Tessaly::Brackwell {

class CharacterBehaviour;

class IGameModeService : public IGameService {
public:
    static constexpr const char* kServiceName = "IGameModeService";
    virtual CharacterBehaviour* GetPlayerCharacter() = 0;
};

class IAudioManagerService : public IGameService {
public:
    static constexpr const char* kServiceName = "IAudioManagerService";
    virtual void PlayOneShot(const std::string& clip, const AudioSettings& settings) = 0;
    virtual void PlayOneShotDelayed(const std::string& clip, const AudioSettings& settings, float delay) = 0;
};

class GameModeService final : public IGameModeService {
public:
    explicit GameModeService(engine::World& owner) : world(owner) {}
    // The cached character; while none is cached (or it was destroyed), the first one in the loaded
    // scenes, which may be none.
    CharacterBehaviour* GetPlayerCharacter() override;

private:
    engine::World& world;
    engine::Ref<CharacterBehaviour> playerCharacter;
};

}  // namespace Tessaly::Brackwell
