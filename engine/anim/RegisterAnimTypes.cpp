/*
 * Enters the module's enums and reflected types into the field registry, using helper functions
 * for the enums and clip types and TypeOf for the rest. The TypeOf results are dropped because
 * only the registration matters. A new component is added to this list.
 */
#include "engine/anim/RegisterAnimTypes.h"

#include "engine/anim/AimConstraint.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/TwoBoneIKConstraint.h"

namespace engine {

void RegisterAnimTypes() {
    RegisterAnimationCurveEnums();
    RegisterAnimatorControllerEnums();
    TypeOf<AnimatorController>();
    TypeOf<StateMachineBehaviour>();
    TypeOf<Animator>();
    RegisterAnimationClipTypes();
    TypeOf<LegacyAnimation>();
    TypeOf<AimConstraint>();
    TypeOf<RigConstraint>();
    TypeOf<MultiAimConstraint>();
    TypeOf<TwoBoneIKConstraint>();
    TypeOf<Rig>();
    TypeOf<RigBuilder>();
}

}  // namespace engine
