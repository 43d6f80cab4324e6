/*
 * Turns the bot's decisions into control values and touches on the player's input. The setters
 * write at once through Write, which gets the control's path from ControlOf. Presses end in
 * EndFrame, so it has to run once a frame after the setters; until it does, further taps are
 * refused. Attach comes first, since writes without it are dropped.
 */
#include "game/bot/BotHands.h"

#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"

namespace Dorvane::Bot {

namespace {
constexpr std::int64_t kTapFinger = 7;
}  // namespace

// The same pair again changes nothing, so held controls survive repeated calls. Otherwise
// ReleaseAll has to run before the members change, because its zeros go out through the old input
// and controls.
void BotHands::Attach(engine::InputSystem* system, engine::PlayerInput* playerControls) {
    if (system == input && playerControls == controls.Get()) return;
    ReleaseAll();
    input = system;
    controls.Reset(playerControls);
}

bool BotHands::Has(const char* action) const {
    engine::PlayerInput* own = controls.Get();
    return own && own->FindAction(action) != nullptr;
}

std::string BotHands::ControlOf(const char* action) const {
    engine::PlayerInput* own = controls.Get();
    engine::InputAction* found = own ? own->FindAction(action) : nullptr;
    if (!found) return {};
    for (const engine::InputBinding& binding : found->Bindings())
        if (!binding.IsComposite() && !binding.m_Path.empty()) return binding.m_Path;
    // Keys only (a W/A/S/D look): a plain control of the bot's own, bound once.
    std::string own_control = std::string("Bot/") + action;
    // Changes the player's own action although the method is const. The next call finds this path
    // in the loop above, so it is added once.
    found->AddBinding(own_control);
    return own_control;
}

void BotHands::Write(const char* action, engine::Vec2 value) {
    if (!input || !controls) return;
    const std::string path = ControlOf(action);
    if (!path.empty()) input->SetControlValue(path, value);
}

void BotHands::SetLook(engine::Vec2 degreesPerFrame) {
    if (degreesPerFrame == look) return;
    look = degreesPerFrame;
    Write(kLook, look);
}

void BotHands::SetFire(bool held) {
    if (held == fireHeld) return;
    fireHeld = held;
    Write(kFire, engine::Vec2(held ? 1.0f : 0.0f, 0.0f));
}

void BotHands::Tap(const char* action) {
    if (!tapped.empty() || !releaseNext.empty()) return;  // one tap at a time, so each is seen as a press
    tapped = action;
    Write(action, engine::Vec2(1.0f, 0.0f));
}

void BotHands::TapScreen(engine::Vec2 pixels) {
    if (!input || touchDown || touchUpNext) return;
    // A finger id of its own, apart from the mouse stand-in.
    input->PostTouch(kTapFinger, engine::TouchPhase::Began, pixels);
    touchAt = pixels;
    touchDown = true;
}

void BotHands::EndFrame() {
    if (touchUpNext && input) {
        input->PostTouch(kTapFinger, engine::TouchPhase::Ended, touchAt);
        touchUpNext = false;
    }
    // Comes after the lift above, so a touch begun this frame is lifted by the next call and not
    // by this one.
    if (touchDown) {
        touchDown = false;
        touchUpNext = true;
    }
    if (!releaseNext.empty()) {
        Write(releaseNext.c_str(), engine::Vec2(0.0f));
        releaseNext.clear();
    }
    // A tap in frame 1 moves here at that frame's end, and the call in frame 2 writes its zero.
    releaseNext = tapped;
    tapped.clear();
}

void BotHands::ReleaseAll() {
    if (input && controls) {
        if (fireHeld) Write(kFire, engine::Vec2(0.0f));
        if (look != engine::Vec2(0.0f)) Write(kLook, engine::Vec2(0.0f));
        if (!tapped.empty()) Write(tapped.c_str(), engine::Vec2(0.0f));
        if (!releaseNext.empty()) Write(releaseNext.c_str(), engine::Vec2(0.0f));
    }
    fireHeld = false;
    look = engine::Vec2(0.0f);
    tapped.clear();
    releaseNext.clear();
}

}  // namespace Dorvane::Bot
