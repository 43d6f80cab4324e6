#pragma once
// AnimatorController: the data an Animator plays. Parameters with defaults, and layers, each a state
// machine of states (clip length, loop, speed, events at normalised times, parameter curves, hook
// behaviours) and transitions between them on parameter conditions, exit time and a fade duration.
//
//   {"m_Parameters": [{"m_Name": "Speed", "m_Type": "Float", "m_DefaultFloat": 0}],
//    "m_Layers": [{"m_Name": "Base Layer", "m_DefaultState": "Idle",
//      "m_States": [{"m_Name": "Idle", "m_Length": 1.5, "m_Loop": true,
//                    "m_Events": [{"m_FunctionName": "OnStep", "m_NormalizedTime": 0.5, "m_Int": 1}],
//                    "m_Curves": [{"m_ParameterName": "Alpha IK", "m_Curve": [[0, 0], [1, 1]]}]}],
//      "m_Transitions": [{"m_From": "*", "m_To": "Hit", "m_Duration": 0.1,
//                         "m_Conditions": [{"m_Parameter": "Hit", "m_Mode": "If"}]}]}]}
//
// Times: state lengths and transition durations are seconds; event times, exit times, offsets and the
// time axis of parameter curves are normalised to one loop of the state (0..1). m_From "*" is any state.
// Load() validates names and kinds and reports the file and field of the first problem.
#include "engine/assets/DataAsset.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimatorTypes.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimatorParameterDesc {
    std::string m_Name;
    AnimatorParameterType m_Type = AnimatorParameterType::Float;
    float m_DefaultFloat = 0.0f;
    int m_DefaultInt = 0;
    bool m_DefaultBool = false;
    static void Reflect(TypeBuilder<AnimatorParameterDesc>& t);
};

struct AnimationEventDesc {
    std::string m_FunctionName;
    float m_NormalizedTime = 0.0f;
    int m_Int = 0;
    float m_Float = 0.0f;
    std::string m_String;
    static void Reflect(TypeBuilder<AnimationEventDesc>& t);
};

struct ParameterCurveDesc {
    std::string m_ParameterName;  // a Float parameter
    AnimationCurve m_Curve;       // time axis: normalised state time
    static void Reflect(TypeBuilder<ParameterCurveDesc>& t);
};

struct AnimatorConditionDesc {
    std::string m_Parameter;
    AnimatorConditionMode m_Mode = AnimatorConditionMode::If;
    float m_Threshold = 0.0f;
    static void Reflect(TypeBuilder<AnimatorConditionDesc>& t);
};

struct AnimatorTransitionDesc {
    static constexpr const char* kAnyState = "*";
    std::string m_From;  // a state name, or "*" for any state
    std::string m_To;
    std::vector<AnimatorConditionDesc> m_Conditions;
    bool m_HasExitTime = false;
    float m_ExitTime = 1.0f;       // normalised time of the source state
    float m_Duration = 0.25f;      // seconds of the fade
    float m_Offset = 0.0f;         // normalised start time of the destination
    bool m_CanTransitionToSelf = false;  // for "*" transitions: may restart the state already playing
    static void Reflect(TypeBuilder<AnimatorTransitionDesc>& t);
};

struct AnimatorStateDesc {
    std::string m_Name;
    std::string m_Tag;
    float m_Length = 1.0f;  // seconds of one loop at speed 1
    bool m_Loop = false;
    float m_Speed = 1.0f;
    std::string m_SpeedParameter;  // optional Float parameter multiplying m_Speed
    std::vector<AnimationEventDesc> m_Events;
    std::vector<ParameterCurveDesc> m_Curves;
    BehaviourList m_Behaviours;
    static void Reflect(TypeBuilder<AnimatorStateDesc>& t);
};

struct AnimatorLayerDesc {
    std::string m_Name;
    float m_DefaultWeight = 1.0f;
    AnimatorLayerBlending m_Blending = AnimatorLayerBlending::Override;
    std::string m_DefaultState;  // empty: the first state
    std::vector<AnimatorStateDesc> m_States;
    std::vector<AnimatorTransitionDesc> m_Transitions;
    static void Reflect(TypeBuilder<AnimatorLayerDesc>& t);
};

class AnimatorController : public DataAsset {
    DORVANE_OBJECT(AnimatorController, DataAsset)

public:
    std::string m_Name;
    std::vector<AnimatorParameterDesc> m_Parameters;
    std::vector<AnimatorLayerDesc> m_Layers;

    static void Reflect(TypeBuilder<AnimatorController>& t);

    // Reads and validates a controller; throws ContentError naming `file` and the field.
    static std::unique_ptr<AnimatorController> Load(const Json& json, const std::string& file);
    static std::unique_ptr<AnimatorController> LoadFile(const std::string& path);
    // Checks names and kinds (also for controllers built in code); throws ContentError.
    void Validate(const std::string& file) const;

    // Lookups (-1 when absent).
    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;

    // Attaches a behaviour prototype to a state in code (each animator gets its own copy when the state
    // machine is built, so attach before assigning the controller).
    bool AddBehaviour(int layer, std::string_view state, std::shared_ptr<StateMachineBehaviour> prototype);
};

void RegisterAnimatorControllerEnums();

}  // namespace engine
