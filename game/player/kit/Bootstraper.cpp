/*
 * Builds the service registry in a fixed order: the locator is initialised first because its
 * current instance is dereferenced right after. The registry is handed ownership of the game-mode
 * service, while the audio service belongs to its scene object.
 */
#include "game/player/kit/Bootstraper.h"

#include "engine/core/World.h"
#include "game/player/kit/AudioManagerService.h"

#include <memory>

namespace Tessaly::Brackwell {

void Bootstraper::Initialize(engine::World& world) {
    ServiceLocator::Initialize();
    ServiceLocator& registry = *ServiceLocator::Current();
    registry.Register<IGameModeService>(std::unique_ptr<IGameModeService>(std::make_unique<GameModeService>(world)));
    engine::SceneObject& soundManager = world.CreateObject("Sound Manager", nullptr, &world.PersistentScene());
    world.DontDestroyOnLoad(soundManager);
    registry.Register<IAudioManagerService>(soundManager.AddComponent<AudioManagerService>());
}

}  // namespace Tessaly::Brackwell
