/*
 * Holds the input block as the active state of one persistent object and its direct children.
 * Awake claims the static pointer and starts switched off; Show and Hide go through that pointer,
 * and Show leaves behind a delayed call that ends in Hide.
 */
#include "game/ui/BlockInputUI.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace Dorvane {

BlockInputUI* BlockInputUI::_instance = nullptr;

void BlockInputUI::Awake() {
    engine::RegisterStaticReset("Dorvane.BlockInputUI", [] { _instance = nullptr; });
    if (_instance && _instance != this) {
        GetWorld().DestroyImmediate(GetObject());
        return;
    }
    _instance = this;
    Toggle(false);
    GetWorld().DontDestroyOnLoad(GetObject());
}

void BlockInputUI::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void BlockInputUI::Show() {
    if (!_instance) return;
    _instance->Toggle(true);
    // The old countdown goes first: a second Show at 100 s would otherwise be hidden at 150 s,
    // after only 50 s of its own block.
    _instance->watchdog.Kill();
    // Exempt from a kill of all tweens, which would otherwise leave the block without its end.
    _instance->watchdog = engine::Tweens::DelayedCall(kWatchdogSeconds, [] {
                              engine::log::Warning("BlockInputUI: the input stayed blocked for {} s; the blocker hides", kWatchdogSeconds);
                              Hide();
                          }, true)
                              .SetKillAllExempt()
                              .SetLink(_instance->Life());
}

void BlockInputUI::Hide() {
    if (!_instance) return;
    _instance->watchdog.Kill();
    _instance->Toggle(false);
}

void BlockInputUI::Toggle(bool isOn) {
    GetObject().SetActive(isOn);
    for (engine::SceneObject* child : GetObject().Children()) child->SetActive(isOn);
}

bool BlockInputUI::IsOn() const { return GetObject().ActiveSelf(); }

}  // namespace Dorvane
