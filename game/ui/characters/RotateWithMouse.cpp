/*
 * Turns pointer travel into a target yaw and moves the model's transform after it. Each Update
 * reads the pointer, sets the turntable's pause, then either turns toward _targetYaw or eases back
 * to the default rotation, not both in one frame. _hasDrag and _isRotating choose between the two,
 * and _snapped records that no easing back is due. A press on the touch area rearms that cycle.
 */
#include "game/ui/characters/RotateWithMouse.h"

#include "engine/base/SmoothDamp.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "framework/HelperUi.h"
#include "game/player/ItemRotator.h"

#include <cmath>

void RotateWithMouse::Reflect(engine::TypeBuilder<RotateWithMouse>& t) {
    t.Field("m_Damping", &RotateWithMouse::m_Damping)
        .Field("m_TouchArea", &RotateWithMouse::m_TouchArea)
        .Field("m_SnapToDefault", &RotateWithMouse::m_SnapToDefault)
        .Field("m_SnapingSpeed", &RotateWithMouse::m_SnapingSpeed)
        .Field("m_DefaultRotation", &RotateWithMouse::m_DefaultRotation)
        .Field("m_SnapAfterTimer", &RotateWithMouse::m_SnapAfterTimer)
        .Field("m_UnpauseTimer", &RotateWithMouse::m_UnpauseTimer)
        .Field("m_ItemRotator", &RotateWithMouse::m_ItemRotator)
        .Field("m_FallbackDpi", &RotateWithMouse::m_FallbackDpi);
}

// The result divides finger travel and damping, so a zero, negative or non-finite reading is
// passed over for m_FallbackDpi, and a fallback that is not positive for the engine's constant.
float RotateWithMouse::Dpi() const {
    const engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    const float measured = input ? input->MeasuredDpi() : 0.0f;
    if (std::isfinite(measured) && measured > 0.0f) return measured;
    return m_FallbackDpi > 0.0f ? m_FallbackDpi : engine::InputSystem::kFallbackDpi;
}

// With snapping off the model counts as snapped from the start; otherwise ProcessPause, which
// waits for _snapped, would not let the turntable resume.
void RotateWithMouse::Awake() { _snapped = !m_SnapToDefault; }

// The default angle is set before the target is read from the transform. In the other order, a
// turn cut short by disabling would carry on toward the old yaw.
void RotateWithMouse::OnEnable() {
    if (m_SnapToDefault) GetTransform().SetLocalEulerAngles(m_DefaultRotation);
    ResetRotation();
}

void RotateWithMouse::ResetRotation() { _targetYaw = GetTransform().LocalEulerAngles().y; }

void RotateWithMouse::Update() {
    ProcessInput();
    ProcessPause();
    if (_hasDrag || _isRotating) ProcessRotation();
    else TrySnapToDefault(false);
}

namespace {

// The primary pointer: the first finger, or the mouse where no finger stands in for it.
struct PrimaryPointer {
    bool pressed = false, released = false, held = false;
    engine::Vec2 position{0.0f};
};

PrimaryPointer ReadPrimaryPointer(const engine::InputSystem& input) {
    for (const engine::Touch& touch : input.Touches())
        if (touch.fingerId == 0)
            return {touch.phase == engine::TouchPhase::Began,
                    touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled, touch.IsActive(), touch.position};
    // Where the mouse stands in for a finger it is ignored here, except in the frame its button
    // goes up, so that a release still ends the drag when finger 0 is no longer listed.
    if (input.MouseEmulatesTouch() && !input.GetMouseButtonUp(engine::MouseButton::Left)) return {};
    return {input.GetMouseButtonDown(engine::MouseButton::Left), input.GetMouseButtonUp(engine::MouseButton::Left),
            input.GetMouseButton(engine::MouseButton::Left), input.MousePosition()};
}

}  // namespace

void RotateWithMouse::ProcessInput() {
    engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    if (!input) return;
    const PrimaryPointer primary = ReadPrimaryPointer(*input);
    const engine::Vec2 pointer = primary.position;
    // Only a press that lands on the touch area starts a drag; a finger that slides in from
    // outside leaves _dragStarted false and turns nothing.
    if (primary.pressed && m_TouchArea && KorvaKit::Utilities::Helper::IsTouchingUIElement(m_TouchArea->GetObject(), pointer)) {
        _dragStarted = true;
        _snapped = !m_SnapToDefault;
        _lastPosition = pointer;
        _isRotating = true;
        m_SnapAfterTimer.Reset();
        // Snapping back moves the model without touching _targetYaw, so the target is taken afresh
        // here; a stale one would make the model jump off toward an old angle.
        ResetRotation();
    }
    if (primary.released) _dragStarted = false;
    if (primary.held) {
        _hasDrag = _dragStarted;
        // At 160 dpi, 80 pixels to the right are half an inch and take 50 degrees off the target.
        if (_hasDrag) {
            // A drag to the right lowers the yaw.
            _targetYaw += (pointer.x - _lastPosition.x) / Dpi() * -kDegreesPerInch;
            _lastPosition = pointer;
        }
    } else {
        _hasDrag = false;
    }
}

void RotateWithMouse::ProcessPause() {
    Dorvane::ItemRotator* rotator = m_ItemRotator.Get();
    if (!rotator) return;
    if (_hasDrag) {
        rotator->Pause = true;
        m_UnpauseTimer.Reset();
        return;
    }
    // The timer is polled only once the model has stopped turning and is snapped, so the wait
    // follows the spring back.
    if (!_isRotating && _snapped && !m_UnpauseTimer.Wait()) rotator->Pause = false;
}

void RotateWithMouse::ProcessRotation() {
    engine::Transform& transform = GetTransform();
    const engine::Vec3 euler = transform.LocalEulerAngles();
    const float y = euler.y;
    // The shortest signed angle from here to the target.
    const float d = engine::math::DeltaAngle(y, _targetYaw);
    const float dt = GetWorld().GetTime().DeltaTime();
    // The goal is y + d, not _targetYaw: from 350 to a target of 10, d is 20 and the model runs on
    // to 370 instead of back through 180. The smoothing time is a number of frames: 1500 / 160
    // gives about 9.4 times dt, or 0.16 s at 60 frames a second.
    const float newYaw = engine::math::SmoothDamp(y, y + d, _yawVelocity, m_Damping / Dpi() * dt, dt);
    transform.SetLocalEulerAngles({euler.x, newYaw, euler.z});
    _isRotating = std::fabs(engine::math::DeltaAngle(newYaw, _targetYaw)) > 1.0f;
}

void RotateWithMouse::TrySnapToDefault(bool immediate) {
    const bool waiting = m_SnapAfterTimer.Wait();
    if ((waiting && !immediate) || _snapped) return;
    float factor = 1.0f;
    if (immediate) {
        factor = 50.0f;
        _isRotating = false;
        _dragStarted = false;
    }
    // The share of the gap closed this frame. At speed 5 and 60 frames a second it is about 0.083;
    // an immediate snap gives 4.17, clamped to 1, which closes the whole gap at once.
    const float t = std::clamp(factor * m_SnapingSpeed * GetWorld().GetTime().DeltaTime(), 0.0f, 1.0f);
    engine::Transform& transform = GetTransform();
    // Each angle eases the short way round: read-back angles lie in [0, 360), so a plain difference
    // would turn a model at 350 degrees almost a full turn back to 0.
    const engine::Vec3 current = transform.LocalEulerAngles();
    const engine::Vec3 gap{engine::math::DeltaAngle(current.x, m_DefaultRotation.x), engine::math::DeltaAngle(current.y, m_DefaultRotation.y),
                           engine::math::DeltaAngle(current.z, m_DefaultRotation.z)};
    transform.SetLocalEulerAngles(current + gap * t);
    const engine::Vec3 now = transform.LocalEulerAngles();
    const engine::Vec3 left{engine::math::DeltaAngle(now.x, m_DefaultRotation.x), engine::math::DeltaAngle(now.y, m_DefaultRotation.y),
                            engine::math::DeltaAngle(now.z, m_DefaultRotation.z)};
    // Closing a share of the gap each frame would not quite reach zero, so less than half a degree
    // over the three axes together counts as arrived.
    if (glm::length(left) < 0.5f) _snapped = true;
}
