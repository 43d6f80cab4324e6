#pragma once
// A portal that takes the player to another scene: the loading screen fades in with the destination's
// name, the game's scene loader changes the scene (behind its transition, one change at a time), and the
// loading screen fades out again when the portal survives the change.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"

#include <string>

namespace engine {
class CanvasGroup;
class Collider;
class Text;
}  // namespace engine

namespace Tessaly::Brackwell {

class PortalTeleport : public engine::Component {
    DORVANE_OBJECT(PortalTeleport, engine::Component)

public:
    std::string displayName;
    std::string sceneToLoad;
    engine::Ref<engine::SceneObject> loadingScreen;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> sceneText;
    float fadeDuration = 1.0f;

    static void Reflect(engine::TypeBuilder<PortalTeleport>& t);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Routine LoadScene();
    engine::Routine FadeLoadingScreen(float targetValue, float duration);
    bool IsTeleporting() const { return teleporting; }

private:
    bool teleporting = false;
};

}  // namespace Tessaly::Brackwell
