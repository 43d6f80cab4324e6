#pragma once
// Runs once when the game starts, before the first scene wakes: a new service registry with the game-mode
// service and the one-shot audio service on the persistent "Sound Manager" object.
namespace engine {
class World;
}

namespace Tessaly::Brackwell {

struct Bootstraper {
    static void Initialize(engine::World& world);
};

}  // namespace Tessaly::Brackwell
