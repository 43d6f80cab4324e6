#pragma once
// The bot's hands on the player's controls. Each input action is found by name in the player's own
// action map and driven through the control its binding names, as an on-screen control drives it, so
// the action goes through its phases and its listeners act exactly as for a finger: the look as a drag
// (degrees of turn per frame before the player's sensitivity), fire held or released, a one-frame tap
// of reload or weapon change. An action whose bindings are all composites gets a plain control of its
// own bound to it.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class InputActionMap;
class InputSystem;
class PlayerInput;
}  // namespace engine

namespace Dorvane::Bot {

class BotHands {
public:
    static constexpr const char* kLook = "Look";
    static constexpr const char* kFire = "Fire";
    static constexpr const char* kReload = "Reload";
    static constexpr const char* kWeaponChange = "Weapon Change";

    // Lets go of everything on the old controls first.
    void Attach(engine::InputSystem* input, engine::PlayerInput* controls);
    bool Attached() const { return input != nullptr && controls; }
    // Whether the player's map has an action of that name.
    bool Has(const char* action) const;

    void SetLook(engine::Vec2 degreesPerFrame);
    void SetFire(bool held);
    bool FireHeld() const { return fireHeld; }
    // Pressed for one frame.
    void TapReload() { Tap(kReload); }
    void TapWeaponChange() { Tap(kWeaponChange); }
    // A finger on the screen at `pixels` (origin bottom-left), lifted at the end of the next frame: a
    // press of the on-screen button there.
    void TapScreen(engine::Vec2 pixels);
    bool ScreenTapRunning() const { return touchDown || touchUpNext; }

    // Call once a frame after the bot's decisions: ends last frame's taps.
    void EndFrame();
    void ReleaseAll();

private:
    // The control path an action listens to; empty when the map has no such action.
    std::string ControlOf(const char* action) const;
    void Write(const char* action, engine::Vec2 value);
    void Tap(const char* action);

    engine::InputSystem* input = nullptr;
    engine::Ref<engine::PlayerInput> controls;
    bool fireHeld = false;
    engine::Vec2 look{0.0f};
    std::string tapped;       // pressed this frame, released at the end of the next
    std::string releaseNext;  // pressed last frame
    engine::Vec2 touchAt{0.0f};
    bool touchDown = false;    // touched this frame
    bool touchUpNext = false;  // lifted at the end of this frame
};

}  // namespace Dorvane::Bot
