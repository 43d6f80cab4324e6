#pragma once
// StateMachineBehaviour: a hook object attached to an animator state. The controller holds one prototype
// per attachment; every animator that plays the controller gets its own copy (made through the type's
// field list), so per-instance flags such as "already called" never leak between characters.
//
// Content attaches them in a state's m_Behaviours: [{"$type": "PoseComplete", "m_CompletePercentage": 0.6}].
#include "engine/anim/AnimatorTypes.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <vector>

namespace engine {

class Animator;

class StateMachineBehaviour : public Object {
    DORVANE_OBJECT(StateMachineBehaviour, Object)

public:
    // The state started playing (first frame of its playback, or the start of a fade into it).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    // Once per animation pass while the state plays (also while it fades in or out), after its time moved.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    // The state stopped playing (switched away, or the end of a fade out of it).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

    // A fresh copy with the same field values (what each animator gets). Null when the type cannot be
    // created from its type info.
    std::unique_ptr<StateMachineBehaviour> Clone() const;
};

// The list of prototypes on a state; its own codec reads "$type" objects.
struct BehaviourList {
    std::vector<std::shared_ptr<StateMachineBehaviour>> items;
};

template <>
struct FieldCodec<BehaviourList> {
    static void Read(const Json& v, BehaviourList& out, LoadContext& ctx);
    static Json Write(const BehaviourList& list);
};

}  // namespace engine
