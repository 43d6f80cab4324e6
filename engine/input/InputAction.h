#pragma once
// Input actions: a named thing the player does (fire, move, look) bound to one or more controls.
//   Button       started and performed when a binding is pressed, canceled when released
//   Value        started then performed when a binding leaves zero, performed on every change,
//                canceled when it returns to zero
//   PassThrough  performed on every change of value, zero included
// Each callback carries a context (phase, value, time). With several bindings the one actuated most
// drives the action. Composite bindings build a two-axis value from four buttons (W/A/S/D) or one
// axis from two. Actions live in InputActionMaps loaded from content, or on their own.
#include "engine/base/Life.h"
#include "engine/base/Math.h"
#include "engine/events/Event.h"
#include "engine/input/ControlPath.h"
#include "engine/reflect/Reflect.h"

#include <string>
#include <vector>

namespace engine {

class InputAction;
class InputActionMap;
class InputSystem;

enum class InputActionType { Button = 0, Value = 1, PassThrough = 2 };
enum class InputActionPhase { Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Canceled = 4 };

struct InputBinding {
    std::string m_Path;       // a control path, or "2DVector" / "1DAxis" for a composite
    std::string m_Up, m_Down, m_Left, m_Right;  // 2DVector parts
    std::string m_Negative, m_Positive;         // 1DAxis parts
    float m_Scale = 1.0f;     // multiplies the value (look speed, inverted axes)
    static void Reflect(TypeBuilder<InputBinding>& t);
    bool IsComposite() const { return m_Path == "2DVector" || m_Path == "1DAxis"; }
};

struct InputActionContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0.0;       // unscaled
    double startTime = 0.0;  // when the current interaction started
    Vec2 value{0.0f};

    bool Started() const { return phase == InputActionPhase::Started; }
    bool Performed() const { return phase == InputActionPhase::Performed; }
    bool Canceled() const { return phase == InputActionPhase::Canceled; }
    template <typename T>
    T ReadValue() const;
};

template <>
inline Vec2 InputActionContext::ReadValue<Vec2>() const { return value; }
template <>
inline float InputActionContext::ReadValue<float>() const { return value.x; }
template <>
inline bool InputActionContext::ReadValue<bool>() const { return glm::length(value) >= 0.5f; }

class InputAction {
public:
    static constexpr float kPressPoint = 0.5f;
    static constexpr float kReleasePoint = 0.375f;  // below the press point, so a wobbling value cannot chatter

    explicit InputAction(std::string name, InputActionType type = InputActionType::Button);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return m_name; }
    InputActionType Type() const { return m_type; }
    InputActionMap* Map() const { return m_map; }

    // ---- bindings ----
    InputAction& AddBinding(std::string path, float scale = 1.0f);
    InputAction& AddBinding(const InputBinding& binding);
    InputAction& Add2DVectorComposite(std::string up, std::string down, std::string left, std::string right);
    const std::vector<InputBinding>& Bindings() const { return m_bindings; }

    // ---- enabling: an enabled action is updated by its input system every frame ----
    void Enable(InputSystem& input);
    void Enable();  // with the current world's input system
    void Disable();
    bool Enabled() const { return m_system != nullptr && m_systemLife.Alive(); }
    InputSystem* System() const { return Enabled() ? m_system : nullptr; }

    // ---- state ----
    InputActionPhase Phase() const { return m_phase; }
    template <typename T>
    T ReadValue() const;
    bool IsPressed() const { return m_pressed; }
    bool WasPressedThisFrame() const { return m_pressedFrame >= 0 && m_pressedFrame == CurrentFrame(); }
    bool WasReleasedThisFrame() const { return m_releasedFrame >= 0 && m_releasedFrame == CurrentFrame(); }
    bool WasPerformedThisFrame() const { return m_performedFrame >= 0 && m_performedFrame == CurrentFrame(); }

    Event<InputAction, const InputActionContext&> OnStarted;
    Event<InputAction, const InputActionContext&> OnPerformed;
    Event<InputAction, const InputActionContext&> OnCanceled;

    // Called by the input system once per frame while enabled.
    void Update(InputSystem& input);
    LifeWatch Watch() const { return m_lifetime.Watch(); }

private:
    friend class InputActionMap;
    struct Bound {
        InputBinding binding;
        ControlPath path, up, down, left, right, negative, positive;
    };
    struct Reading {
        Vec2 value{0.0f};
        float magnitude = 0.0f;
        bool pressed = false;
        bool released = false;
    };
    Reading Read(InputSystem& input) const;
    // Raises the phase's event; false when a handler destroyed this action.
    bool Raise(InputActionPhase phase);
    void TrackPress(float magnitude, bool pressedThisFrame);
    std::int64_t CurrentFrame() const;

    std::string m_name;
    InputActionType m_type;
    std::vector<InputBinding> m_bindings;
    std::vector<Bound> m_bound;
    InputActionMap* m_map = nullptr;
    InputSystem* m_system = nullptr;
    LifeWatch m_systemLife;
    Lifetime m_lifetime;

    InputActionPhase m_phase = InputActionPhase::Disabled;
    Vec2 m_value{0.0f};
    bool m_pressed = false;
    double m_startTime = 0.0;
    double m_now = 0.0;
    std::int64_t m_frame = -1;
    std::int64_t m_pressedFrame = -1, m_releasedFrame = -1, m_performedFrame = -1;
};

template <>
inline Vec2 InputAction::ReadValue<Vec2>() const { return m_value; }
template <>
inline float InputAction::ReadValue<float>() const {
    return m_type == InputActionType::Button ? glm::length(m_value) : m_value.x;
}
template <>
inline bool InputAction::ReadValue<bool>() const { return glm::length(m_value) >= kPressPoint; }

}  // namespace engine
