/*
 * Runs a scene change as one routine, started when an object tagged Player enters the trigger.
 * LoadScene fades the screen in, hands the scene to SceneLoader, waits for as long as that same
 * loader is the current one and busy, then fades out and deactivates the portal. A missing loader
 * or a refusal is logged and leads to the same ending, so the screen does not stay covered.
 */
#include "game/flow/props/PortalTeleport.h"

#include "engine/assets/AssetReference.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/SceneLoader.h"

#include <algorithm>

namespace Tessaly::Brackwell {

void PortalTeleport::Reflect(engine::TypeBuilder<PortalTeleport>& t) {
    t.Field("displayName", &PortalTeleport::displayName);
    t.Field("sceneToLoad", &PortalTeleport::sceneToLoad);
    t.Field("loadingScreen", &PortalTeleport::loadingScreen);
    t.Field("canvasGroup", &PortalTeleport::canvasGroup);
    t.Field("sceneText", &PortalTeleport::sceneText);
    t.Field("fadeDuration", &PortalTeleport::fadeDuration);
}

void PortalTeleport::Start() {
    if (auto* group = canvasGroup.Get()) group->SetAlpha(0.0f);
}

void PortalTeleport::OnTriggerEnter(engine::Collider& other) {
    if (teleporting || !other.GetObject().CompareTag("Player")) return;
    // Set before the routine starts, so that further contacts during the fades and the load do not
    // start a second one.
    teleporting = true;
    StartRoutine(LoadScene());
}

engine::Routine PortalTeleport::LoadScene() {
    if (auto* screen = loadingScreen.Get()) screen->SetActive(true);
    if (auto* text = sceneText.Get()) text->SetText(displayName);
    co_await FadeLoadingScreen(1.0f, fadeDuration);
    // The game's loader stops the tweens, ends slow motion, runs the transition and refuses a second
    // change while one runs.
    Dorvane::SceneLoader* loader = Dorvane::SceneLoader::Instance;
    if (!loader) {
        engine::log::Error("PortalTeleport \"{}\": no scene loader to load \"{}\"", GetObject().Path(), sceneToLoad);
    } else if (!loader->LoadLevel(engine::AssetReference{sceneToLoad})) {
        engine::log::Warning("PortalTeleport \"{}\": the loader refused \"{}\"", GetObject().Path(), sceneToLoad);
    } else {
        while (loader == Dorvane::SceneLoader::Instance && loader->IsLoading()) co_await engine::NextFrame{};
    }
    co_await FadeLoadingScreen(0.0f, fadeDuration);
    teleporting = false;
    GetObject().SetActive(false);
}

engine::Routine PortalTeleport::FadeLoadingScreen(float targetValue, float duration) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) co_return;
    const float start = group->Alpha();
    float t = 0.0f;
    // A duration of 0 skips the loop and with it the division, and the target is set at once.
    while (t < duration) {
        // The group can be destroyed while the routine is suspended, so the reference is tested
        // again before the raw pointer is used.
        if (!canvasGroup) co_return;
        group->SetAlpha(start + std::clamp(t / duration, 0.0f, 1.0f) * (targetValue - start));
        t += GetWorld().GetTime().DeltaTime();
        co_await engine::NextFrame{};
    }
    if (canvasGroup) group->SetAlpha(targetValue);
}

}  // namespace Tessaly::Brackwell
