/*
 * Animator state callbacks look up the ThirdPersonBehaviour on or above the animator and report
 * the pose as complete; where there is none, the report is dropped.
 */
#include "game/player/PoseComplete.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/player/ThirdPersonBehaviour.h"

namespace Dorvane {

namespace {
void CompletePose(engine::Animator& animator) {
    using Characters::Behaviours::Player::ThirdPersonBehaviour;
    if (auto* view = animator.GetComponentInParent<ThirdPersonBehaviour>()) view->OnPoseComplete();
}
}  // namespace

void PoseComplete::Reflect(engine::TypeBuilder<PoseComplete>& t) { t.Field("m_CompletePercentage", &PoseComplete::m_CompletePercentage); }

void PoseComplete::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int) {
    // The flag lets the report through once per instance. With the default 0.5, an update at
    // normalizedTime 0.48 returns and one at 0.52 reports.
    if (_isCompleteCalled || state.normalizedTime < m_CompletePercentage) return;
    _isCompleteCalled = true;
    CompletePose(animator);
}

void TurnAroundComplete::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) { CompletePose(animator); }

}  // namespace Dorvane
