/*
 * Keeps a single readout alive across scene loads and writes the counter's rate to its text on
 * each update. The wanted state is static, so SetIsActive works with or without an instance, and
 * Awake applies it to a new one.
 */
#include "game/services/FPSCounterDisplay.h"

#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Dorvane::Utilities {

FPSCounterDisplay* FPSCounterDisplay::Instance = nullptr;
bool FPSCounterDisplay::_isActive = false;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane::FPSCounterDisplay", [] {
    // Cleared first, so the next call resets only the flag and leaves the old component alone.
    FPSCounterDisplay::Instance = nullptr;
    FPSCounterDisplay::SetIsActive(false);
}};
}  // namespace

void FPSCounterDisplay::Reflect(engine::TypeBuilder<FPSCounterDisplay>& t) {
    t.Field("m_Canvas", &FPSCounterDisplay::m_Canvas).Field("m_FPSText", &FPSCounterDisplay::m_FPSText).Field("frameRange", &FPSCounterDisplay::frameRange);
}

void FPSCounterDisplay::SetIsActive(bool value) {
    _isActive = value;
    if (Instance) Instance->SetAsEnabled(value);
}

void FPSCounterDisplay::Awake() {
    // A later copy removes its own object and leaves the first one in charge.
    if (Instance && Instance != this) {
        GetWorld().DestroyImmediate(GetObject());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(GetObject());
    _fpsCounter = std::make_unique<FPSCounter>(frameRange);
    SetAsEnabled(_isActive);
}

void FPSCounterDisplay::SetAsEnabled(bool value) {
    _isActive = value;
    // Disabling the component only stops the updates; the canvas must go too, or the last text
    // would stay on screen.
    if (engine::Canvas* canvas = m_Canvas.Get()) canvas->GetObject().SetActive(value);
    SetEnabled(value);
}

void FPSCounterDisplay::Update() {
    _fpsCounter->Tick(static_cast<float>(GetWorld().GetTime().UnscaledDeltaTime()));
    if (engine::Text* text = m_FPSText.Get()) text->SetText("FPS: " + _fpsCounter->ToString());
}

void FPSCounterDisplay::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Dorvane::Utilities
