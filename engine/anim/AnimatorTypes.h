#pragma once
// Small value types shared by the animator, its controller and the components that listen to it.
//
// What the animator sends:
//   - IAnimationEventReceiver::OnAnimationEvent on every component of the animator's object that
//     implements it, once each time a state's playback passes an event's normalised time;
//   - StateMachineBehaviour hooks (OnStateEnter / OnStateUpdate / OnStateExit) of the behaviours
//     attached to a state, during the animation pass of the frame.
#include <cstdint>
#include <string>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// How a transition condition compares its parameter with the threshold.
enum class AnimatorConditionMode {
    If,        // bool or trigger is set
    IfNot,     // bool is clear
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int different from the threshold
};

// How a layer combines with the layers below it (the render module reads this).
enum class AnimatorLayerBlending { Override, Additive };

// Which clock drives an animator.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// A snapshot of the state playing on one layer.
struct AnimatorStateInfo {
    std::int32_t nameHash = 0;      // Animator::StringToHash(state name)
    std::int32_t tagHash = 0;       // Animator::StringToHash(state tag)
    float normalizedTime = 0.0f;    // whole loops counted: 2.25 is a quarter into the third loop
    float length = 0.0f;            // seconds of one loop at speed 1
    float speed = 1.0f;             // the state's speed (times its speed parameter, if any)
    bool loop = false;
    const std::string* name = nullptr;  // the state's name; valid until the controller changes

    bool IsName(const std::string& stateName) const;
    bool IsTag(const std::string& tag) const;
};

// What a receiver gets when playback passes an event.
struct AnimationEvent {
    std::string functionName;
    float normalizedTime = 0.0f;  // the event's place in its state, 0..1
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    int layer = 0;
    AnimatorStateInfo state;
};

// Implemented by components that want the animation events of the animator on their object. A component
// derives from both Component and this.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
