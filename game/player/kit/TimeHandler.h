#pragma once
// A time-scale control: a current scale kept within 0..1, pause and resume, and input actions that
// step it by `increment`.
#include "engine/core/Component.h"
#include "engine/input/InputAction.h"

namespace Tessaly::Brackwell {

class TimeHandler final : public engine::Component {
    DORVANE_OBJECT(TimeHandler, engine::Component)

public:
    float increment = 0.1f;
    bool paused = false;
    float current = 1.0f;

    static void Reflect(engine::TypeBuilder<TimeHandler>& t);

    void Scale();
    void Change(float value);
    void Increase(float value);
    void Pause();
    void Unpause();
    void Toggle();

    void OnIncrease(const engine::InputActionContext& context);
    void OnDecrease(const engine::InputActionContext& context);
    void OnToggle(const engine::InputActionContext& context);

private:
    void Apply(float scale);
};

}  // namespace Tessaly::Brackwell
