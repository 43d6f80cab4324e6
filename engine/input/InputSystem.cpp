/*
 * Queues raw device events as they are posted and, once per frame, turns them into key, mouse and
 * touch state, passes pointers to the UI and updates the enabled actions. BeforeFrame fixes the
 * order: last frame's edges are cleared, sources feed the queue, events are applied, the mouse
 * touch is derived, and the UI comes before the actions. Actions read back through ReadControl,
 * which merges device state with virtual controls written by SetControlValue. Presses and releases
 * are kept apart from the held state so that a tap shorter than a frame is not lost.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/World.h"
#include "engine/input/InputAction.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine {

InputSystem::InputSystem(World& world) : m_world(world) {}
InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Of(const World& world) { return world.GetSystem<InputSystem>(); }

double InputSystem::Now() const { return m_world.GetTime().UnscaledTime(); }
std::int64_t InputSystem::Frame() const { return m_world.GetTime().FrameCount(); }

bool InputSystem::AnyKey() const { return std::any_of(m_keys.begin(), m_keys.end(), [](bool b) { return b; }); }
bool InputSystem::AnyKeyDown() const {
    return std::any_of(m_keysPressed.begin(), m_keysPressed.end(), [](bool b) { return b; });
}

void InputSystem::SetScreen(int width, int height, float dpi) {
    // Sizes of zero or less and a negative dpi leave the stored value alone, so a caller can
    // update just some of them. A dpi of zero is stored.
    if (width > 0) m_screenWidth = width;
    if (height > 0) m_screenHeight = height;
    if (dpi >= 0.0f) m_dpi = dpi;
}

// ---- posting ----

void InputSystem::PostKey(Key key, bool down) {
    RawEvent e{RawEvent::Kind::Key};
    e.code = static_cast<int>(key);
    e.down = down;
    m_queue.push_back(e);
}

void InputSystem::PostMouseMove(Vec2 position, Vec2 delta) {
    RawEvent e{RawEvent::Kind::MouseMove};
    e.position = position;
    e.delta = delta;
    m_postedMouse = position;
    m_queue.push_back(e);
}

// The delta is taken from the last posted position, not the last applied one, so several moves in
// one frame add up: from x 0 to 10 and then to 15 posts 10 and 5.
void InputSystem::PostMouseMoveTo(Vec2 position) { PostMouseMove(position, position - m_postedMouse); }

void InputSystem::PostMouseButton(MouseButton button, bool down) {
    RawEvent e{RawEvent::Kind::MouseButton};
    e.code = static_cast<int>(button);
    e.down = down;
    m_queue.push_back(e);
}

void InputSystem::PostScroll(Vec2 delta) {
    RawEvent e{RawEvent::Kind::Scroll};
    e.delta = delta;
    m_queue.push_back(e);
}

void InputSystem::PostTouch(std::int64_t deviceFinger, TouchPhase phase, Vec2 position) {
    // Stationary is no event: BeginFrameState gives that phase to touches which nothing else has
    // changed.
    if (phase == TouchPhase::Stationary) return;
    RawEvent e{RawEvent::Kind::Touch};
    e.finger = deviceFinger;
    e.phase = phase;
    e.position = position;
    m_queue.push_back(e);
}

void InputSystem::AddSource(std::shared_ptr<InputSource> source) {
    if (source) m_sources.push_back(std::move(source));
}

void InputSystem::RemoveSource(const InputSource& source) {
    std::erase_if(m_sources, [&source](const auto& s) { return s.get() == &source; });
}

// ---- the frame ----

void InputSystem::BeforeFrame() {
    BeginFrameState();
    auto sources = m_sources;  // a source may remove itself
    // Sources run before the queue is taken, so what they post takes effect in this same frame,
    // after events that were already waiting.
    for (const auto& source : sources) source->Feed(Frame(), *this);
    std::vector<RawEvent> events = std::move(m_queue);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Anything posted
    // from here on waits for the next frame.
    m_queue.clear();
    for (const RawEvent& e : events) Apply(e);
    UpdateMouseTouch();

    m_touchView.clear();
    for (const RealTouch& t : m_touches) m_touchView.push_back(t.touch);
    // The emulated touch is shown only when there is no real one.
    if (m_touches.empty() && m_mouseTouchActive) m_touchView.push_back(m_mouseTouch);

    // The UI goes first, so a virtual control written while it processes pointers is read by the
    // actions in this frame.
    ForwardToUi();

    // The copy can hold slots whose action was destroyed or disabled by an earlier handler. Alive
    // is tested first because the other tests go through the pointer.
    std::vector<ActionSlot> actions = m_actions;  // handlers may enable or disable actions
    for (const ActionSlot& slot : actions)
        if (slot.life.Alive() && slot.action->Enabled() && slot.action->System() == this) slot.action->Update(*this);
    // A virtual control's press and release stay until the actions have read them: an on-screen control
    // written during a frame's updates (a release that sends 1, then 0) reaches the actions next frame.
    for (auto& [path, control] : m_virtual) {
        control.pressedThisFrame = false;
        control.releasedThisFrame = false;
    }
}

void InputSystem::BeginFrameState() {
    m_keysPressed.fill(false);
    m_keysReleased.fill(false);
    m_buttonsPressed.fill(false);
    m_buttonsReleased.fill(false);
    m_mouseDelta = Vec2(0.0f);
    m_mouseScroll = Vec2(0.0f);
    // A finished touch is dropped one frame after it was shown as finished, so actions and UI get
    // to see the end.
    std::erase_if(m_touches, [](const RealTouch& t) { return !t.touch.IsActive(); });
    for (RealTouch& t : m_touches) {
        t.touch.deltaPosition = Vec2(0.0f);
        // A finger that goes down and up within frame 5 shows Began in frame 5, its end phase in
        // frame 6, and is gone in frame 7.
        if (t.endPending) {
            t.touch.phase = t.pendingPhase;
            t.endPending = false;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }
    if (m_mouseTouchActive) {
        m_mouseTouch.deltaPosition = Vec2(0.0f);
        // The emulated touch follows the same steps as a real one: shown as ended for one frame,
        // then dropped.
        if (!m_mouseTouch.IsActive()) {
            m_mouseTouchActive = false;
        } else if (m_mouseTouchEndPending) {
            m_mouseTouch.phase = TouchPhase::Ended;
            m_mouseTouchEndPending = false;
        } else {
            m_mouseTouch.phase = TouchPhase::Stationary;
        }
    }
}

void InputSystem::Apply(const RawEvent& e) {
    switch (e.kind) {
        case RawEvent::Kind::Key: {
            auto i = static_cast<std::size_t>(e.code) % kKeyCount;
            // Edges are set only when the state changes, so repeated down events from a held key
            // are not new presses. Down and up in one frame set both edges and leave the key up.
            if (e.down && !m_keys[i]) m_keysPressed[i] = true;
            if (!e.down && m_keys[i]) m_keysReleased[i] = true;
            m_keys[i] = e.down;
            break;
        }
        case RawEvent::Kind::MouseMove:
            m_mousePresent = true;
            m_mousePosition = e.position;
            // Deltas add up over the frame while the position keeps the latest value.
            m_mouseDelta += e.delta;
            break;
        case RawEvent::Kind::MouseButton: {
            m_mousePresent = true;
            // A code outside the range counts as the nearest valid button.
            auto i = static_cast<std::size_t>(std::clamp(e.code, 0, kMouseButtonCount - 1));
            if (e.down && !m_buttons[i]) m_buttonsPressed[i] = true;
            if (!e.down && m_buttons[i]) m_buttonsReleased[i] = true;
            m_buttons[i] = e.down;
            break;
        }
        case RawEvent::Kind::Scroll:
            m_mousePresent = true;
            m_mouseScroll += e.delta;
            break;
        case RawEvent::Kind::Touch: ApplyTouch(e); break;
    }
}

// A touch continues a tap series if it starts soon enough after the last one ended and close to
// where it ended; otherwise the count restarts at 1. With Dpi() at 160 the allowed distance is 40
// pixels.
int InputSystem::TapCountFor(Vec2 position, double now) {
    const float nearby = Dpi() * 0.25f;
    if (now - m_lastTapTime <= kMultiTapSeconds && glm::length(position - m_lastTapPosition) <= nearby)
        return m_lastTapCount + 1;
    return 1;
}

void InputSystem::ApplyTouch(const RawEvent& e) {
    // Touches that have ended or are about to end are skipped, so a device finger number reused in
    // the same frame starts a new touch instead of changing the old one.
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [&e](const RealTouch& t) { return t.deviceFinger == e.finger && t.touch.IsActive() && !t.endPending; });
    if (e.phase == TouchPhase::Began) {
        if (it != m_touches.end()) return;  // already down: a repeated report
        // Takes the lowest free id: with 0 and 2 in use the new touch gets 1. A finished touch
        // still in the list keeps its id until it is dropped.
        int id = 0;
        while (std::any_of(m_touches.begin(), m_touches.end(), [id](const RealTouch& t) { return t.touch.fingerId == id; })) ++id;
        RealTouch t;
        t.deviceFinger = e.finger;
        t.touch.fingerId = id;
        t.touch.position = t.touch.startPosition = e.position;
        t.touch.phase = TouchPhase::Began;
        t.touch.startTime = Now();
        t.touch.tapCount = TapCountFor(e.position, Now());
        m_touches.push_back(t);
        return;
    }
    if (it == m_touches.end()) return;  // an end or move of a finger we never saw come down
    Touch& touch = it->touch;
    // Several moves in one frame add up: x going 100, 110, 125 gives a delta of 25.
    touch.deltaPosition += e.position - touch.position;
    touch.position = e.position;
    if (e.phase == TouchPhase::Moved) {
        // Began is not overwritten by a move in the same frame, or readers would miss the press.
        if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
        return;
    }
    // Only end phases get this far. The place and time of the end are what TapCountFor compares
    // the next touch with.
    m_lastTapTime = Now();
    m_lastTapPosition = touch.position;
    m_lastTapCount = touch.tapCount;
    // A touch that began this frame shows its began phase first and ends in the next frame.
    if (touch.phase == TouchPhase::Began) {
        it->endPending = true;
        it->pendingPhase = e.phase;
    } else {
        touch.phase = e.phase;
    }
}

void InputSystem::UpdateMouseTouch() {
    // Real touches take precedence: while there are any, the mouse does not drive the emulated
    // touch.
    if (!m_mouseEmulatesTouch || !m_touches.empty()) return;
    const bool pressed = m_buttonsPressed[0], released = m_buttonsReleased[0], held = m_buttons[0];
    if (!m_mouseTouchActive) {
        if (!pressed) return;
        m_mouseTouchActive = true;
        m_mouseTouch = Touch();
        m_mouseTouch.fingerId = 0;
        m_mouseTouch.position = m_mouseTouch.startPosition = m_mousePosition;
        m_mouseTouch.phase = TouchPhase::Began;
        m_mouseTouch.startTime = Now();
        m_mouseTouch.tapCount = TapCountFor(m_mousePosition, Now());
        // A click that went down and up between two frames is shown as Began now and ended by
        // BeginFrameState in the next frame. That path does not pass the bookkeeping at the end of
        // this method, so the tap is noted here.
        m_mouseTouchEndPending = !held;
        if (!held) {
            m_lastTapTime = Now();
            m_lastTapPosition = m_mousePosition;
            m_lastTapCount = m_mouseTouch.tapCount;
        }
        return;
    }
    if (!m_mouseTouch.IsActive()) return;
    m_mouseTouch.deltaPosition = m_mousePosition - m_mouseTouch.position;
    m_mouseTouch.position = m_mousePosition;
    if (m_mouseTouch.phase == TouchPhase::Stationary && m_mouseTouch.deltaPosition != Vec2(0.0f))
        m_mouseTouch.phase = TouchPhase::Moved;
    if (released || !held) {
        m_mouseTouch.phase = TouchPhase::Ended;
        m_lastTapTime = Now();
        m_lastTapPosition = m_mouseTouch.position;
        m_lastTapCount = m_mouseTouch.tapCount;
    }
}

void InputSystem::ForwardToUi() {
    UISystem* ui = m_forwardToUi ? m_world.GetSystem<UISystem>() : nullptr;
    if (!ui) return;
    ui->SetScreenSize(ScreenSize());
    std::vector<PointerState> pointers;
    if (!m_touches.empty()) {
        // A finished touch is still sent, with its down flag false, so the UI gets the release at
        // the final position.
        for (const RealTouch& t : m_touches) pointers.push_back({t.touch.fingerId, t.touch.position, t.touch.IsActive(), false, Vec2(0.0f)});
    } else if (m_mousePresent || m_mouseTouchActive) {
        PointerState mouse;
        mouse.id = 0;
        mouse.position = m_mousePosition;
        // With emulation on, the flag follows the touch rather than the button, so a click shorter
        // than a frame is still reported as down for one frame.
        mouse.down = m_mouseEmulatesTouch ? (m_mouseTouchActive && m_mouseTouch.IsActive()) : m_buttons[0];
        mouse.hover = true;
        mouse.scroll = m_mouseScroll;
        pointers.push_back(mouse);
    }
    ui->ProcessPointers(pointers);
}

// ---- virtual controls ----

void InputSystem::SetControlValue(std::string_view path, Vec2 value) {
    std::string key = ControlPath::Parse(path).key;
    VirtualControl& control = m_virtual[key];
    const float before = glm::length(control.value), after = glm::length(value);
    // Crossing 0.5 counts as a press or release. The flags are only ever set here, so writing 1
    // and then 0 before the actions run leaves both edges visible although the value is back at 0.
    if (before < 0.5f && after >= 0.5f) control.pressedThisFrame = true;
    if (before >= 0.5f && after < 0.5f) control.releasedThisFrame = true;
    control.value = value;
}

Vec2 InputSystem::VirtualControlValue(std::string_view path) const {
    auto it = m_virtual.find(ControlPath::Parse(path).key);
    return it == m_virtual.end() ? Vec2(0.0f) : it->second.value;
}

// ---- reading controls ----

namespace {
ControlSample Button(bool down, bool pressed, bool released) {
    ControlSample s;
    s.button = true;
    // The state goes into x with y at zero, since Magnitude() reads only x for buttons.
    s.value = Vec2(down ? 1.0f : 0.0f, 0.0f);
    s.pressedThisFrame = pressed;
    s.releasedThisFrame = released;
    return s;
}
ControlSample Axis2(Vec2 v) {
    ControlSample s;
    s.value = v;
    return s;
}
bool TakePrefix(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}
}  // namespace

ControlSample InputSystem::ReadDevice(const ControlPath& path, std::string_view control) const {
    if (path.device == "keyboard") {
        // No release edge is reported for "anykey".
        if (control == "anykey") return Button(AnyKey(), AnyKeyDown(), false);
        // Zero means that Parse found no key of that name, so the control reads as idle.
        if (path.keyCode == 0) return {};
        const auto key = static_cast<Key>(path.keyCode);
        return Button(GetKey(key), GetKeyDown(key), GetKeyUp(key));
    }
    const bool pointer = path.device == "pointer";
    // "<Pointer>" reads the mouse while no touch is in view and the touch otherwise, so one
    // binding serves both.
    if (path.device == "mouse" || (pointer && m_touchView.empty())) {
        int button = control == "leftbutton" || control == "press" ? 0 : control == "rightbutton" ? 1 : control == "middlebutton" ? 2 : -1;
        if (button >= 0) return Button(m_buttons[static_cast<std::size_t>(button)], m_buttonsPressed[static_cast<std::size_t>(button)],
                                       m_buttonsReleased[static_cast<std::size_t>(button)]);
        if (control == "position") return Axis2(m_mousePosition);
        if (control == "delta") return Axis2(m_mouseDelta);
        if (control == "scroll") return Axis2(m_mouseScroll);
        return {};
    }
    if (path.device == "touchscreen" || pointer) {
        const Touch* touch = PrimaryTouch();
        // "primaryTouch/" is stripped, and "touch" is tried only if that failed. A bare "press" or
        // "position" matches neither prefix and stays with the primary touch.
        if (!TakePrefix(control, "primarytouch/") && TakePrefix(control, "touch")) {
            std::size_t slash = control.find('/');
            int index = 0;
            // "touch12/delta" builds 1, then 1 * 10 + 2 = 12. IsKnownDeviceControl accepts only
            // digits in this place.
            for (char c : control.substr(0, slash)) index = index * 10 + (c - '0');
            touch = index < TouchCount() ? &m_touchView[static_cast<std::size_t>(index)] : nullptr;
            control = slash == std::string_view::npos ? std::string_view() : control.substr(slash + 1);
        }
        if (control == "press") {
            // A missing touch still gives a button sample, so the control keeps its kind whether
            // or not a finger is down.
            if (!touch) return Button(false, false, false);
            return Button(touch->IsActive(), touch->phase == TouchPhase::Began, !touch->IsActive());
        }
        if (!touch) return {};
        if (control == "position") return Axis2(touch->position);
        if (control == "delta") return Axis2(touch->deltaPosition);
        if (control == "startposition") return Axis2(touch->startPosition);
        return {};
    }
    return {};
}

ControlSample InputSystem::ReadControl(const ControlPath& path) const {
    // One component of a two-axis control: its own virtual value if written, else the parent's.
    if ((path.key.ends_with("/x") || path.key.ends_with("/y")) && !m_virtual.contains(path.key)) {
        const bool y = path.key.back() == 'y';
        // "<Gamepad>/leftStick/y" loses its last two characters and is read as
        // "<gamepad>/leftstick". The chosen component is returned in x, where single-axis readers
        // look; press and release edges of the parent are not passed on.
        ControlSample whole = ReadControl(ControlPath::Parse(std::string_view(path.key).substr(0, path.key.size() - 2)));
        ControlSample s;
        s.value = Vec2(y ? whole.value.y : whole.value.x, 0.0f);
        return s;
    }
    ControlSample s = path.IsDevicePath() ? ReadDevice(path, path.control) : ControlSample();
    auto it = m_virtual.find(path.key);
    if (it != m_virtual.end()) {
        const VirtualControl& v = it->second;
        ControlSample virtualSample;
        virtualSample.value = v.value;
        // The button flag is copied so that both magnitudes are measured the same way. The
        // stronger reading supplies the value, a tie goes to the virtual one, and edges from
        // either side count.
        virtualSample.button = s.button;
        if (virtualSample.Magnitude() >= s.Magnitude()) s.value = v.value;
        s.pressedThisFrame = s.pressedThisFrame || v.pressedThisFrame;
        s.releasedThisFrame = s.releasedThisFrame || v.releasedThisFrame;
    }
    return s;
}

bool InputSystem::IsKnownDeviceControl(const ControlPath& path) {
    if (!path.IsDevicePath()) return !path.key.empty();
    std::string_view control = path.control;
    // The component suffix is removed before the lookup, so "<Mouse>/delta/x" is checked as
    // "delta".
    if (control.ends_with("/x") || control.ends_with("/y")) control.remove_suffix(2);
    if (path.device == "keyboard") return control == "anykey" || KeyFromName(control).has_value();
    static constexpr std::string_view kMouse[] = {"leftbutton", "rightbutton", "middlebutton", "press", "position", "delta", "scroll"};
    static constexpr std::string_view kTouch[] = {"press", "position", "delta", "startposition"};
    auto in = [](std::string_view c, const auto& list) { return std::find(std::begin(list), std::end(list), c) != std::end(list); };
    if (path.device == "mouse") return in(control, kMouse);
    if (path.device == "touchscreen" || path.device == "pointer") {
        // A pointer may stand for mouse or touch, so names from either list are accepted.
        if (path.device == "pointer" && in(control, kMouse)) return true;
        if (!TakePrefix(control, "primarytouch/") && TakePrefix(control, "touch")) {
            std::size_t slash = control.find('/');
            std::string_view digits = control.substr(0, slash);
            // all_of is true for an empty range, so a missing number needs its own test.
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
            control = slash == std::string_view::npos ? std::string_view() : control.substr(slash + 1);
        }
        return in(control, kTouch);
    }
    // Gamepad controls exist only as virtual controls the on-screen sticks and buttons write.
    return path.device == "gamepad" && !control.empty();
}

// ---- actions ----

void InputSystem::RegisterAction(InputAction& action) {
    // Registering twice is harmless. The life test matters because a new action can occupy the
    // address of a destroyed one, whose stale slot must not pass for it.
    for (const ActionSlot& slot : m_actions)
        if (slot.action == &action && slot.life.Alive()) return;
    std::erase_if(m_actions, [](const ActionSlot& s) { return !s.life.Alive(); });
    m_actions.push_back({&action, action.Watch()});
}

void InputSystem::UnregisterAction(InputAction& action) {
    // Dead slots are cleared along with the requested one. BeforeFrame goes through its own copy,
    // so a handler may cause this during the updates.
    std::erase_if(m_actions, [&action](const ActionSlot& s) { return !s.life.Alive() || s.action == &action; });
}

}  // namespace engine
