#pragma once
// A light that sweeps across a button to draw the eye: from a start pose to an end pose while fading, a
// rest, then again, until stopped. Stop(false) lets the sweep under way and its rest finish first.
//
// The delayed first sweep dies with the component's disable, and a new Play replaces the running
// sweep, so one image never carries two sweeps and no sweep outlives its object.
#include "engine/ui/Image.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"


namespace Dorvane {

class ButtonShineEffect : public engine::Component {
    DORVANE_OBJECT(ButtonShineEffect, engine::Component)

public:
    bool m_PlayOnStart = false;
    float m_InitialDelay = 0.0f;
    engine::Ref<engine::Image> m_ShineImage;
    float m_ShineDuration = 0.0f;
    float m_ShineInterval = 0.0f;
    engine::Vec2 m_StartPos{0.0f, 0.0f};
    engine::Vec2 m_EndPos{0.0f, 0.0f};
    engine::Ease m_MoveEase = engine::Ease::Linear;
    engine::Vec3 m_StartRot{0.0f, 0.0f, 0.0f};
    engine::Vec3 m_EndRot{0.0f, 0.0f, 0.0f};
    engine::Ease m_RotEase = engine::Ease::Linear;
    float m_OpacityStart = 0.0f;
    float m_OpacityEnd = 0.0f;
    engine::Ease m_OpacityEase = engine::Ease::Linear;

    engine::Sequence Play();
    void Stop(bool immediate);
    bool IsSweeping() const { return _sequence.IsActive(); }
    bool IsWaitingToStart() const { return _delayedPlay.IsActive(); }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<ButtonShineEffect>& t);

private:
    void HideShine();

    engine::Sequence _sequence;
    engine::Tween _delayedPlay;
};

}  // namespace Dorvane
