#pragma once
// Drag to turn a previewed model: a drag across the touch area turns it 100 degrees per inch of finger
// travel, smoothed; after the release and the snap timer it eases back to its default angle, and an
// optional turntable pauses while the finger is down and resumes once the model is back and the
// unpause timer has run out. The spring back takes the short way round on every axis.
//
// Inches come from the screen's density; a platform that reports none (0, common on desktops) uses
// m_FallbackDpi. The model counts as turning until it is within a degree of its target on the shortest
// way round, whatever the remaining angle.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Timer.h"

namespace engine {
class Image;
}
namespace Dorvane {
class ItemRotator;
}

class RotateWithMouse : public engine::Component {
    DORVANE_OBJECT(RotateWithMouse, engine::Component)

public:
    static constexpr float kDegreesPerInch = 100.0f;

    float m_Damping = 1500.0f;
    engine::Ref<engine::Image> m_TouchArea;
    bool m_SnapToDefault = true;
    float m_SnapingSpeed = 5.0f;
    engine::Vec3 m_DefaultRotation{0.0f};
    KorvaKit::Utilities::Timer m_SnapAfterTimer;
    KorvaKit::Utilities::Timer m_UnpauseTimer;
    engine::Ref<Dorvane::ItemRotator> m_ItemRotator;
    // The density used when the platform reports none.
    float m_FallbackDpi = 160.0f;

    void TrySnapToDefault(bool immediate);
    // The target becomes the current angle: the model stays where it is.
    void ResetRotation();
    bool IsRotating() const { return _isRotating; }
    bool IsSnapped() const { return _snapped; }
    float TargetYaw() const { return _targetYaw; }
    float Dpi() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<RotateWithMouse>& t);

private:
    void ProcessInput();
    void ProcessPause();
    void ProcessRotation();

    bool _dragStarted = false;
    bool _hasDrag = false;
    engine::Vec2 _lastPosition{0.0f};
    float _targetYaw = 0.0f;
    float _yawVelocity = 0.0f;
    bool _snapped = false;
    bool _isRotating = false;
};
