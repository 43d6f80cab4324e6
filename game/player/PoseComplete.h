#pragma once
// Animator state hooks of the player model: the start pose ends the third-person opening once it is far
// enough through (PoseComplete), or when its state is left (TurnAroundComplete).
#include "engine/anim/StateMachineBehaviour.h"

namespace Dorvane {

class PoseComplete : public engine::StateMachineBehaviour {
    DORVANE_OBJECT(PoseComplete, engine::StateMachineBehaviour)

public:
    float m_CompletePercentage = 0.5f;

    static void Reflect(engine::TypeBuilder<PoseComplete>& t);
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

private:
    bool _isCompleteCalled = false;
};

class TurnAroundComplete : public engine::StateMachineBehaviour {
    DORVANE_OBJECT(TurnAroundComplete, engine::StateMachineBehaviour)

public:
    static void Reflect(engine::TypeBuilder<TurnAroundComplete>&) {}
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

}  // namespace Dorvane
