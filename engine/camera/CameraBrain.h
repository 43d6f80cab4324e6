#pragma once
// CameraBrain: sits on the main camera and drives it from the virtual cameras. Each frame, after the
// animation pass, it picks the best live virtual camera (highest priority, newest among equals). When
// that changes it blends from what the camera showed to the new camera with the blend from m_CustomBlends
// for the pair (or m_DefaultBlend), on scaled time, or unscaled with m_IgnoreTimeScale. A change during a
// blend starts a new blend from the running one. The camera's transform and lens take the result.
// Nothing changes while no virtual camera is live.
#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

#include <memory>
#include <string>

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
    DORVANE_OBJECT(CameraBrain, Component)

public:
    CameraBlendDefinition m_DefaultBlend;
    Ref<CameraBlendSettings> m_CustomBlends;
    bool m_IgnoreTimeScale = false;

    static void Reflect(TypeBuilder<CameraBrain>& t);

    CameraBrain();
    ~CameraBrain() override;

    // Raised after the camera took the frame's pose: (incoming, outgoing), outgoing may be null.
    Event<CameraBrain, VirtualCamera*, VirtualCamera*> OnCameraActivated;
    // A blend reached its end (the camera it blended to).
    Event<CameraBrain, VirtualCamera*> OnBlendFinished;

    VirtualCamera* ActiveVirtualCamera() const { return m_active.Get(); }
    bool IsBlending() const { return m_blend != nullptr; }
    float BlendElapsed() const;
    float BlendDuration() const;
    const CameraState& CurrentState() const { return m_state; }

    // One brain step; the CameraSystem calls it each frame.
    void ManualUpdate(float scaledDelta, float unscaledDelta);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Blend;
    const CameraBlendDefinition& LookUpBlend(const std::string& from, const std::string& to) const;
    void Apply(const CameraState& state);

    Ref<VirtualCamera> m_active;
    std::string m_activeName;
    bool m_hadCamera = false;
    std::unique_ptr<Blend> m_blend;
    CameraState m_state;
};

}  // namespace engine
