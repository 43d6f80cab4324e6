/*
 * Folds the readings of an action's bindings into one value per frame and turns its changes into
 * started, performed and canceled events. Update reads the bindings, tracks the press with
 * separate press and release points, then raises phases according to the action type. A handler
 * may destroy the action while an event is raised, so the result of Raise has to be checked before
 * members are touched again. Enabling registers the action with an input system, and a life watch
 * on that system tells whether the stored pointer may still be used.
 */
#include "engine/input/InputAction.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

void InputBinding::Reflect(TypeBuilder<InputBinding>& t) {
    t.Field("m_Path", &InputBinding::m_Path);
    t.Field("m_Up", &InputBinding::m_Up);
    t.Field("m_Down", &InputBinding::m_Down);
    t.Field("m_Left", &InputBinding::m_Left);
    t.Field("m_Right", &InputBinding::m_Right);
    t.Field("m_Negative", &InputBinding::m_Negative);
    t.Field("m_Positive", &InputBinding::m_Positive);
    t.Field("m_Scale", &InputBinding::m_Scale);
}

InputAction::InputAction(std::string name, InputActionType type) : m_name(std::move(name)), m_type(type) {}

InputAction::~InputAction() {
    // Enabled() turns false once the input system has died, so a dead system is not called here.
    if (Enabled()) m_system->UnregisterAction(*this);
}

InputAction& InputAction::AddBinding(std::string path, float scale) {
    InputBinding binding;
    binding.m_Path = std::move(path);
    binding.m_Scale = scale;
    return AddBinding(binding);
}

InputAction& InputAction::AddBinding(const InputBinding& binding) {
    // Each binding is kept twice: as given for Bindings(), and beside its parsed paths for Read.
    // Both lists must grow together.
    m_bindings.push_back(binding);
    Bound b;
    b.binding = binding;
    b.path = ControlPath::Parse(binding.m_Path);
    b.up = ControlPath::Parse(binding.m_Up);
    b.down = ControlPath::Parse(binding.m_Down);
    b.left = ControlPath::Parse(binding.m_Left);
    b.right = ControlPath::Parse(binding.m_Right);
    b.negative = ControlPath::Parse(binding.m_Negative);
    b.positive = ControlPath::Parse(binding.m_Positive);
    m_bound.push_back(std::move(b));
    return *this;
}

InputAction& InputAction::Add2DVectorComposite(std::string up, std::string down, std::string left, std::string right) {
    InputBinding binding;
    binding.m_Path = "2DVector";
    binding.m_Up = std::move(up);
    binding.m_Down = std::move(down);
    binding.m_Left = std::move(left);
    binding.m_Right = std::move(right);
    return AddBinding(binding);
}

void InputAction::Enable(InputSystem& input) {
    // Enabling again on the same system changes nothing, so a press in progress survives.
    if (Enabled() && m_system == &input) return;
    if (Enabled()) Disable();
    m_system = &input;
    m_systemLife = input.Watch();
    input.RegisterAction(*this);
    m_phase = InputActionPhase::Waiting;
    m_value = Vec2(0.0f);
    m_pressed = false;
}

void InputAction::Enable() {
    World* world = World::CurrentOrNull();
    InputSystem* input = world ? world->GetSystem<InputSystem>() : nullptr;
    if (input) Enable(*input);
}

void InputAction::Disable() {
    if (!Enabled()) {
        m_system = nullptr;
        m_phase = InputActionPhase::Disabled;
        return;
    }
    InputSystem* input = m_system;
    input->UnregisterAction(*this);
    m_system = nullptr;
    // The phase is sampled before Raise overwrites it. The system pointer, value and press are
    // already cleared, so canceled handlers see a disabled action with a zero value.
    const bool inProgress = m_phase == InputActionPhase::Started || m_phase == InputActionPhase::Performed;
    m_value = Vec2(0.0f);
    m_pressed = false;
    if (inProgress && !Raise(InputActionPhase::Canceled)) return;
    m_phase = InputActionPhase::Disabled;
}

std::int64_t InputAction::CurrentFrame() const {
    InputSystem* input = System();
    // No recorded frame equals -2, so the "this frame" queries answer false while the action is
    // disabled.
    return input ? input->Frame() : -2;
}

// The binding with the largest scaled magnitude supplies the value, and a tie keeps the earlier
// binding. Presses and releases are merged from every binding, including those that lose.
InputAction::Reading InputAction::Read(InputSystem& input) const {
    Reading best;
    bool first = true;
    for (const Bound& b : m_bound) {
        Vec2 value(0.0f);
        bool button = false, pressed = false, released = false;
        // One part of a composite: its magnitude, noting presses and releases on the way.
        auto part = [&](const ControlPath& p) {
            // A composite part left empty counts as zero, so a vector may be built from fewer than
            // four controls.
            if (p.key.empty()) return 0.0f;
            ControlSample s = input.ReadControl(p);
            pressed = pressed || s.pressedThisFrame;
            released = released || s.releasedThisFrame;
            return s.Magnitude();
        };
        if (b.binding.m_Path == "2DVector") {
            value = Vec2(part(b.right) - part(b.left), part(b.up) - part(b.down));
            // Right and up together give (1, 1) of length 1.41, which becomes about (0.71, 0.71),
            // so diagonals are no stronger than straight directions. This happens before scaling,
            // so m_Scale can still take the length past 1.
            if (glm::length(value) > 1.0f) value = glm::normalize(value);
        } else if (b.binding.m_Path == "1DAxis") {
            value = Vec2(part(b.positive) - part(b.negative), 0.0f);
        } else {
            ControlSample s = input.ReadControl(b.path);
            value = s.value;
            button = s.button;
            pressed = s.pressedThisFrame;
            released = s.releasedThisFrame;
        }
        value *= b.binding.m_Scale;
        // The absolute value lets a button with a negative scale still reach the press point.
        float magnitude = button ? std::fabs(value.x) : glm::length(value);
        if (first || magnitude > best.magnitude) {
            best.value = value;
            best.magnitude = magnitude;
            first = false;
        }
        best.pressed = best.pressed || pressed;
        best.released = best.released || released;
    }
    return best;
}

bool InputAction::Raise(InputActionPhase phase) {
    // The watch is a local, so it can still be asked after a handler has destroyed the action.
    LifeWatch self = Watch();
    m_phase = phase;
    // Recorded before the handlers run, so WasPerformedThisFrame() already holds inside them.
    if (phase == InputActionPhase::Performed) m_performedFrame = m_frame;
    InputActionContext context{this, phase, m_now, m_startTime, m_value};
    switch (phase) {
        case InputActionPhase::Started: OnStarted.Raise(context); break;
        case InputActionPhase::Performed: OnPerformed.Raise(context); break;
        case InputActionPhase::Canceled: OnCanceled.Raise(context); break;
        case InputActionPhase::Disabled:
        case InputActionPhase::Waiting: break;
    }
    return self.Alive();
}

void InputAction::TrackPress(float magnitude, bool pressedThisFrame) {
    // The press edge catches a tap that went down and up between two frames: its magnitude is
    // already 0, so this block sets the press and the next one ends it in the same frame. Between
    // the two points the state holds: 0.45 keeps a press but does not start one.
    if (!m_pressed && (magnitude >= kPressPoint || pressedThisFrame)) {
        m_pressed = true;
        m_pressedFrame = m_frame;
    }
    if (m_pressed && magnitude < kReleasePoint) {
        m_pressed = false;
        m_releasedFrame = m_frame;
    }
}

void InputAction::Update(InputSystem& input) {
    m_frame = input.Frame();
    m_now = input.Now();
    const Reading r = Read(input);
    const Vec2 previous = m_value;
    m_value = r.value;

    switch (m_type) {
        case InputActionType::Button: {
            const bool wasPressed = m_pressed;
            TrackPress(r.magnitude, r.pressed);
            const bool pressedNow = m_pressedFrame == m_frame;
            if (pressedNow && !wasPressed) {
                m_startTime = m_now;
                if (!Raise(InputActionPhase::Started) || !Raise(InputActionPhase::Performed)) return;
            }
            // Released (or pressed and released between two frames): the press ends.
            if ((wasPressed || pressedNow) && !m_pressed) {
                if (!Raise(InputActionPhase::Canceled)) return;
                // Set after the handlers, which therefore still see the Canceled phase.
                m_phase = InputActionPhase::Waiting;
            }
            break;
        }
        case InputActionType::Value: {
            TrackPress(r.magnitude, r.pressed);
            const bool actuated = r.magnitude > 1e-6f;
            if (actuated) {
                // A value going 0, 0.3, 0.6, 0 raises started and performed, then performed, then
                // canceled. A held, unchanged value raises nothing.
                if (m_phase == InputActionPhase::Waiting || m_phase == InputActionPhase::Canceled) {
                    m_startTime = m_now;
                    if (!Raise(InputActionPhase::Started) || !Raise(InputActionPhase::Performed)) return;
                } else if (m_value != previous) {
                    if (!Raise(InputActionPhase::Performed)) return;
                }
            } else if (m_phase == InputActionPhase::Started || m_phase == InputActionPhase::Performed) {
                if (!Raise(InputActionPhase::Canceled)) return;
                m_phase = InputActionPhase::Waiting;
            }
            break;
        }
        case InputActionType::PassThrough: {
            TrackPress(r.magnitude, r.pressed);
            // There is no started phase here, so each change is its own interaction and its start
            // time equals its time. A return to zero is a change too.
            if (m_value != previous) {
                m_startTime = m_now;
                if (!Raise(InputActionPhase::Performed)) return;
            }
            break;
        }
    }
}

}  // namespace engine
