#pragma once
// On-screen controls: UI elements that act as device controls. Each writes its value into a control
// path (a device path like "<Keyboard>/space", a "<Gamepad>/..." control or a plain virtual name), so
// an action bound to that path goes through its phases exactly as it would for the device.
//   OnScreenButton  1 while a pointer holds it down, 0 when released or disabled
//   OnScreenStick   the drag offset from where it was pressed, over the movement range (each axis
//                   -1..1); the stick graphic follows the finger within the range
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace engine {

class InputSystem;

class OnScreenControl : public Component {
    DORVANE_OBJECT(OnScreenControl, Component)

public:
    static void Reflect(TypeBuilder<OnScreenControl>& t);

    const std::string& GetControlPath() const { return m_ControlPath; }
    void SetControlPath(std::string path);
    void SendValue(Vec2 value);
    void SendValue(float value) { SendValue(Vec2(value, 0.0f)); }
    void OnDisable() override { SendValue(Vec2(0.0f)); }

private:
    InputSystem* Input() const;
    std::string m_ControlPath;
};

class OnScreenButton : public OnScreenControl, public IPointerDownHandler, public IPointerUpHandler {
    DORVANE_OBJECT(OnScreenButton, OnScreenControl)

public:
    bool IsPressed() const { return m_pressed; }
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    bool m_pressed = false;
};

class OnScreenStick : public OnScreenControl, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    DORVANE_OBJECT(OnScreenStick, OnScreenControl)

public:
    static void Reflect(TypeBuilder<OnScreenStick>& t);

    float MovementRange() const { return m_MovementRange; }
    void SetMovementRange(float range) { m_MovementRange = range; }
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void Start() override;
    void OnDisable() override;

private:
    bool LocalInParent(Vec2 screen, Vec2& local) const;

    float m_MovementRange = 50.0f;
    Vec2 m_restPosition{0.0f};
    Vec2 m_pressLocal{0.0f};
    bool m_started = false;
};

}  // namespace engine
