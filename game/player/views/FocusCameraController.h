#pragma once
// The focus shot: a second camera flies from the player's eye to an authored viewpoint, holds there, flies
// back and hands the view back, with input blocked and the heads-up display hidden meanwhile. A scene can
// run one at its start. The block and the display are held, not overwritten: once the shot is over they
// are as the game left them (before the shot or meanwhile).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/tween/Tween.h"
#include "framework/GameEvent.h"

#include <vector>

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Dorvane::UI {
class PlayerUICollection;
}

namespace Dorvane::Characters::Behaviours::Player {
class PlayerInputListener;
}

namespace Dorvane::Utilities {

class FocusCameraController final : public engine::Component {
    DORVANE_OBJECT(FocusCameraController, engine::Component)

public:
    static FocusCameraController* Instance;

    bool m_ActivateOnStart = false;
    engine::Ref<engine::SceneObject> m_FocusTransform;
    float m_InDuration = 1.5f;
    float m_StayDuration = 1.5f;
    float m_OutDuration = 1.0f;
    float m_Delay = 0.5f;
    std::vector<engine::Ref<KorvaKit::Events::GameEvent<>>> m_OnReachedEvents;
    std::vector<engine::Ref<KorvaKit::Events::GameEvent<>>> m_OnCompleteEvents;

    static void Reflect(engine::TypeBuilder<FocusCameraController>& t);

    // Runs a focus shot on the scene's instance.
    static void Focus(engine::Transform& trans, float inDuration, float stayDuration, float outDuration);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartFocus(engine::Transform& trans, float inDuration, float stayDuration, float outDuration);
    void SetFocusCameraAsActive(bool value);
    void FocusBackToCamera(float duration);
    // Authoring aid: the start shot's viewpoint takes this object's pose.
    void CopyToFocusTransform();

    bool IsFocusing() const { return focusing; }
    engine::Camera* FocusCamera() const { return _focusCamera.Get(); }

private:
    void FindPlayerParts();
    static void RaiseAll(const std::vector<engine::Ref<KorvaKit::Events::GameEvent<>>>& events);

    engine::Ref<engine::Camera> _focusCamera;
    engine::Ref<engine::Camera> _mainCam;
    engine::Ref<UI::PlayerUICollection> _playerUICollection;
    engine::Ref<Characters::Behaviours::Player::PlayerInputListener> _playerInputListener;
    engine::Sequence shot;
    engine::Tween startDelay;
    bool focusing = false;
    bool startHidesDisplay = false;
};

}  // namespace Dorvane::Utilities
