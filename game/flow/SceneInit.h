#pragma once
// The boot scene's start-up: creates the objects that live for the whole process (each as soon as its
// template has loaded, marked to survive scene loads), then loads the singleton data assets (their
// enable hooks read the saved state), then asks the level manager for the main menu.
//
// A list that does not load completely is logged with the keys that failed and start-up goes on; with no
// level manager the main menu cannot be requested, which is logged instead of crashing.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"

#include <vector>

namespace Dorvane {

class SceneInit : public engine::Component {
    DORVANE_OBJECT(SceneInit, engine::Component)

public:
    std::vector<engine::AssetReference> m_ThingsToInstantiate;
    std::vector<engine::AssetReference> m_ThingsToLoad;

    // The sequence has ended (the main menu was requested, or could not be).
    bool IsDone() const { return done; }

    static void Reflect(engine::TypeBuilder<SceneInit>& t);

    void Start() override;

private:
    engine::Routine StartUp();

    bool done = false;
};

}  // namespace Dorvane
