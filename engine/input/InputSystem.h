#pragma once
// InputSystem: the world's input, read at the start of every frame (BeforeFrame). Devices post raw events
// (the window's SDL adapter, a scripted source, tests) that are applied in order at that point: keyboard
// state with pressed/released-this-frame, the mouse (position, delta, buttons, wheel), touches with
// phases. Without a real touch the mouse's left button stands in as touch 0.
//
// Each frame it then forwards the pointers to the UI system (touches, or the mouse as pointer 0), so
// on-screen controls see their presses, and finally moves every enabled input action through its
// phases from the controls it is bound to.
#include "engine/base/Life.h"
#include "engine/base/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/ControlPath.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class InputAction;
class InputSystem;
class World;

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

// Something that posts input events each frame (a scripted player, a replay).
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called at the start of each frame with the world's frame count, before events are applied.
    virtual void Feed(std::int64_t frame, InputSystem& input) = 0;
};

class InputSystem : public WorldSystem {
public:
    static constexpr float kFallbackDpi = 160.0f;
    static constexpr double kMultiTapSeconds = 0.5;

    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Of(const World& world);
    World& GetWorld() const { return m_world; }

    void BeforeFrame() override;

    // ---- keyboard ----
    bool GetKey(Key key) const { return m_keys[Index(key)]; }
    bool GetKeyDown(Key key) const { return m_keysPressed[Index(key)]; }
    bool GetKeyUp(Key key) const { return m_keysReleased[Index(key)]; }
    bool AnyKey() const;
    bool AnyKeyDown() const;

    // ---- mouse ----
    Vec2 MousePosition() const { return m_mousePosition; }
    Vec2 MouseDelta() const { return m_mouseDelta; }
    Vec2 MouseScroll() const { return m_mouseScroll; }
    bool GetMouseButton(MouseButton b) const { return m_buttons[static_cast<int>(b)]; }
    bool GetMouseButtonDown(MouseButton b) const { return m_buttonsPressed[static_cast<int>(b)]; }
    bool GetMouseButtonUp(MouseButton b) const { return m_buttonsReleased[static_cast<int>(b)]; }
    bool MousePresent() const { return m_mousePresent; }

    // ---- touches ----
    const std::vector<Touch>& Touches() const { return m_touchView; }
    int TouchCount() const { return static_cast<int>(m_touchView.size()); }
    const Touch& GetTouch(int index) const { return m_touchView.at(static_cast<std::size_t>(index)); }
    // The mouse stands in as touch 0 while no real touch exists (on by default).
    bool MouseEmulatesTouch() const { return m_mouseEmulatesTouch; }
    void SetMouseEmulatesTouch(bool on) { m_mouseEmulatesTouch = on; }

    // ---- screen and platform ----
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    Vec2 ScreenSize() const { return {static_cast<float>(m_screenWidth), static_cast<float>(m_screenHeight)}; }
    // Dots per inch; the fallback when the platform does not know.
    float Dpi() const { return m_dpi > 0.0f ? m_dpi : kFallbackDpi; }
    // The density the platform reported; 0 when it does not know.
    float MeasuredDpi() const { return m_dpi; }
    void SetScreen(int width, int height, float dpi = 0.0f);
    CursorLockMode CursorLock() const { return m_cursorLock; }
    void SetCursorLock(CursorLockMode mode) { m_cursorLock = mode; }
    bool CursorVisible() const { return m_cursorVisible; }
    void SetCursorVisible(bool visible) { m_cursorVisible = visible; }
    bool IsMobilePlatform() const { return m_mobile; }
    void SetMobilePlatform(bool mobile) { m_mobile = mobile; }

    // ---- raw events: queued, applied at the next BeforeFrame in order ----
    void PostKey(Key key, bool down);
    // The pointer's new position and how far it moved (they differ while the cursor is locked).
    void PostMouseMove(Vec2 position, Vec2 delta);
    void PostMouseMoveTo(Vec2 position);  // delta from the last posted position
    void PostMouseButton(MouseButton button, bool down);
    void PostScroll(Vec2 delta);
    // A device finger (any number the device uses): Began, Moved, Ended or Canceled.
    void PostTouch(std::int64_t deviceFinger, TouchPhase phase, Vec2 position);

    // ---- sources ----
    void AddSource(std::shared_ptr<InputSource> source);
    void RemoveSource(const InputSource& source);

    // ---- virtual controls (on-screen controls write them) ----
    // Sets a control by path. A device path overrides what the device reports while its value is the
    // larger; a plain name is a control of its own. A zero value releases it.
    void SetControlValue(std::string_view path, Vec2 value);
    void SetControlValue(std::string_view path, float value) { SetControlValue(path, Vec2(value, 0.0f)); }
    Vec2 VirtualControlValue(std::string_view path) const;

    // ---- reading controls (actions read through this) ----
    ControlSample ReadControl(const ControlPath& path) const;
    // Whether a device path names a control this system knows (bindings are checked with it).
    static bool IsKnownDeviceControl(const ControlPath& path);

    // ---- actions ----
    void RegisterAction(InputAction& action);
    void UnregisterAction(InputAction& action);
    double Now() const;
    std::int64_t Frame() const;
    LifeWatch Watch() const { return m_lifetime.Watch(); }

    // Forward touches and the mouse to the world's UI system (on by default).
    void SetForwardPointersToUi(bool on) { m_forwardToUi = on; }

private:
    struct RawEvent {
        enum class Kind { Key, MouseMove, MouseButton, Scroll, Touch } kind;
        int code = 0;
        bool down = false;
        Vec2 position{0.0f};
        Vec2 delta{0.0f};
        std::int64_t finger = 0;
        TouchPhase phase = TouchPhase::Began;
    };
    struct VirtualControl {
        Vec2 value{0.0f};
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };
    struct RealTouch {
        Touch touch;
        std::int64_t deviceFinger = 0;
        bool endPending = false;  // ended in the frame it began: shown as ended next frame
        TouchPhase pendingPhase = TouchPhase::Ended;
    };
    struct ActionSlot {
        InputAction* action;
        LifeWatch life;
    };

    static std::size_t Index(Key key) { return static_cast<std::size_t>(key) % kKeyCount; }
    void BeginFrameState();
    void Apply(const RawEvent& e);
    void ApplyTouch(const RawEvent& e);
    void UpdateMouseTouch();
    int TapCountFor(Vec2 position, double now);
    void ForwardToUi();
    ControlSample ReadDevice(const ControlPath& path, std::string_view control) const;
    const Touch* PrimaryTouch() const { return m_touchView.empty() ? nullptr : &m_touchView.front(); }

    World& m_world;
    Lifetime m_lifetime;
    std::vector<RawEvent> m_queue;
    std::vector<std::shared_ptr<InputSource>> m_sources;

    std::array<bool, kKeyCount> m_keys{}, m_keysPressed{}, m_keysReleased{};
    std::array<bool, kMouseButtonCount> m_buttons{}, m_buttonsPressed{}, m_buttonsReleased{};
    Vec2 m_mousePosition{0.0f}, m_mouseDelta{0.0f}, m_mouseScroll{0.0f}, m_postedMouse{0.0f};
    bool m_mousePresent = false;

    std::vector<RealTouch> m_touches;
    std::vector<Touch> m_touchView;
    bool m_mouseEmulatesTouch = true;
    bool m_mouseTouchActive = false;
    bool m_mouseTouchEndPending = false;
    Touch m_mouseTouch;
    double m_lastTapTime = -1e9;
    Vec2 m_lastTapPosition{0.0f};
    int m_lastTapCount = 0;

    int m_screenWidth = 1920;
    int m_screenHeight = 1080;
    float m_dpi = 0.0f;
    CursorLockMode m_cursorLock = CursorLockMode::None;
    bool m_cursorVisible = true;
    bool m_mobile = false;
    bool m_forwardToUi = true;

    std::map<std::string, VirtualControl, std::less<>> m_virtual;
    std::vector<ActionSlot> m_actions;
};

}  // namespace engine
