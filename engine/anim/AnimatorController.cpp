/*
 * Turns controller JSON into an AnimatorController whose names and kinds have been checked, and
 * answers name lookups on it. LoadFile parses the text and passes it to Load, which registers the
 * enum names, fills the fields through the Reflect tables, runs the fixups and validates last. A
 * caller therefore gets a controller that passed Validate or an exception, not a half-read one.
 * Validate and the lookups share FindParameter, so both agree on which entry a name means.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <fstream>
#include <set>

namespace engine {

// The strings in these tables are the JSON keys, so renaming one stops existing controller files
// from filling that field.
void AnimatorParameterDesc::Reflect(TypeBuilder<AnimatorParameterDesc>& t) {
    t.Field("m_Name", &AnimatorParameterDesc::m_Name)
        .Field("m_Type", &AnimatorParameterDesc::m_Type)
        .Field("m_DefaultFloat", &AnimatorParameterDesc::m_DefaultFloat)
        .Field("m_DefaultInt", &AnimatorParameterDesc::m_DefaultInt)
        .Field("m_DefaultBool", &AnimatorParameterDesc::m_DefaultBool);
}

void AnimationEventDesc::Reflect(TypeBuilder<AnimationEventDesc>& t) {
    t.Field("m_FunctionName", &AnimationEventDesc::m_FunctionName)
        .Field("m_NormalizedTime", &AnimationEventDesc::m_NormalizedTime)
        .Field("m_Int", &AnimationEventDesc::m_Int)
        .Field("m_Float", &AnimationEventDesc::m_Float)
        .Field("m_String", &AnimationEventDesc::m_String);
}

void ParameterCurveDesc::Reflect(TypeBuilder<ParameterCurveDesc>& t) {
    t.Field("m_ParameterName", &ParameterCurveDesc::m_ParameterName).Field("m_Curve", &ParameterCurveDesc::m_Curve);
}

void AnimatorConditionDesc::Reflect(TypeBuilder<AnimatorConditionDesc>& t) {
    t.Field("m_Parameter", &AnimatorConditionDesc::m_Parameter)
        .Field("m_Mode", &AnimatorConditionDesc::m_Mode)
        .Field("m_Threshold", &AnimatorConditionDesc::m_Threshold);
}

void AnimatorTransitionDesc::Reflect(TypeBuilder<AnimatorTransitionDesc>& t) {
    t.Field("m_From", &AnimatorTransitionDesc::m_From)
        .Field("m_To", &AnimatorTransitionDesc::m_To)
        .Field("m_Conditions", &AnimatorTransitionDesc::m_Conditions)
        .Field("m_HasExitTime", &AnimatorTransitionDesc::m_HasExitTime)
        .Field("m_ExitTime", &AnimatorTransitionDesc::m_ExitTime)
        .Field("m_Duration", &AnimatorTransitionDesc::m_Duration)
        .Field("m_Offset", &AnimatorTransitionDesc::m_Offset)
        .Field("m_CanTransitionToSelf", &AnimatorTransitionDesc::m_CanTransitionToSelf);
}

void AnimatorStateDesc::Reflect(TypeBuilder<AnimatorStateDesc>& t) {
    t.Field("m_Name", &AnimatorStateDesc::m_Name)
        .Field("m_Tag", &AnimatorStateDesc::m_Tag)
        .Field("m_Length", &AnimatorStateDesc::m_Length)
        .Field("m_Loop", &AnimatorStateDesc::m_Loop)
        .Field("m_Speed", &AnimatorStateDesc::m_Speed)
        .Field("m_SpeedParameter", &AnimatorStateDesc::m_SpeedParameter)
        .Field("m_Events", &AnimatorStateDesc::m_Events)
        .Field("m_Curves", &AnimatorStateDesc::m_Curves)
        .Field("m_Behaviours", &AnimatorStateDesc::m_Behaviours);
}

void AnimatorLayerDesc::Reflect(TypeBuilder<AnimatorLayerDesc>& t) {
    t.Field("m_Name", &AnimatorLayerDesc::m_Name)
        .Field("m_DefaultWeight", &AnimatorLayerDesc::m_DefaultWeight)
        .Field("m_Blending", &AnimatorLayerDesc::m_Blending)
        .Field("m_DefaultState", &AnimatorLayerDesc::m_DefaultState)
        .Field("m_States", &AnimatorLayerDesc::m_States)
        .Field("m_Transitions", &AnimatorLayerDesc::m_Transitions);
}

// Root of the nested tables: Load starts reading here and reaches states, transitions and
// conditions through the element types of m_Parameters and m_Layers.
void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
    t.Field("m_Name", &AnimatorController::m_Name)
        .Field("m_Parameters", &AnimatorController::m_Parameters)
        .Field("m_Layers", &AnimatorController::m_Layers);
}

// Ties the enum names used in JSON to values. The numbers must follow the declaration order in
// AnimatorTypes.h: NotEqual is the sixth mode there, so it is 5 here. Inserting an enumerator in
// the middle means renumbering these lists.
void RegisterAnimatorControllerEnums() {
    RegisterEnum<AnimatorParameterType>({{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}});
    RegisterEnum<AnimatorConditionMode>(
        {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}});
    RegisterEnum<AnimatorLayerBlending>({{"Override", 0}, {"Additive", 1}});
    RegisterEnum<AnimatorUpdateMode>({{"Normal", 0}, {"UnscaledTime", 1}});
}

std::unique_ptr<AnimatorController> AnimatorController::Load(const Json& json, const std::string& file) {
    // A function-local static runs its initialiser once, on the first Load, however many
    // controllers follow. It has to come before ReadFields, which meets enum names such as "Float"
    // in the data.
    static const bool namesRegistered = (RegisterAnimatorControllerEnums(), true);
    (void)namesRegistered;
    auto controller = std::make_unique<AnimatorController>();
    LoadContext ctx(file, nullptr);
    TypeOf<AnimatorController>().ReadFields(controller.get(), json, ctx);
    // Fixups run before Validate so that the checks see the finished fields. If Validate throws,
    // the unique_ptr frees the controller.
    ctx.RunFixups();
    controller->Validate(file);
    return controller;
}

std::unique_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path) {
    std::ifstream in(path);
    // Path and field stay empty because the problem concerns the whole file.
    if (!in) throw ContentError(path, "", "", "cannot open the file");
    Json json;
    // Only the parse is inside the try: syntax errors become ContentError like other load
    // failures, while errors from Load pass through with their own path and field.
    try {
        json = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw ContentError(path, "", "", std::string("not valid JSON: ") + e.what());
    }
    return Load(json, path);
}

namespace {

// Says which comparisons make sense for a parameter type. An Int takes Greater, Less, Equals and
// NotEqual; a Float takes only Greater and Less; a Trigger can be tested for being set but not for
// being clear.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return mode == AnimatorConditionMode::If;
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Int:
            return mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    }
    // Reached only by a type value outside the four enumerators, which then fits no mode.
    return false;
}

// Builds one step of a field path: Indexed("m_States", 2) gives "m_States[2]".
std::string Indexed(const char* field, std::size_t index) { return std::string(field) + "[" + std::to_string(index) + "]"; }

}  // namespace

// Checks parameters first, then each layer's states, then its transitions, because later parts
// refer to earlier ones by name. The first problem ends the run.
void AnimatorController::Validate(const std::string& file) const {
    // Always throws, so code after a failed check never runs; later lines index with values that
    // were checked this way.
    auto fail = [&file](const std::string& path, const std::string& field, const std::string& problem) {
        throw ContentError(file, path, field, problem);
    };
    std::set<std::string> names;
    for (std::size_t i = 0; i < m_Parameters.size(); ++i) {
        const auto& p = m_Parameters[i];
        std::string field = Indexed("m_Parameters", i) + ".m_Name";
        if (p.m_Name.empty()) fail("", field, "a parameter needs a name");
        // Insert reports false for a name already in the set. Unique names matter because
        // FindParameter returns the first match and would hide a second one.
        if (!names.insert(p.m_Name).second) fail("", field, "parameter \"" + p.m_Name + "\" is declared twice");
    }
    // An unknown name gives index -1 and stops at the first test, before the vector is indexed.
    auto floatParameter = [this](const std::string& name) {
        int index = FindParameter(name);
        return index >= 0 && m_Parameters[static_cast<std::size_t>(index)].m_Type == AnimatorParameterType::Float;
    };

    if (m_Layers.empty()) fail("", "m_Layers", "a controller needs at least one layer");
    for (std::size_t li = 0; li < m_Layers.size(); ++li) {
        const AnimatorLayerDesc& layer = m_Layers[li];
        const std::string layerField = Indexed("m_Layers", li);
        // A layer may be unnamed; messages then identify it by position, such as "m_Layers[0]".
        const std::string layerPath = layer.m_Name.empty() ? layerField : layer.m_Name;
        if (layer.m_States.empty()) fail(layerPath, layerField + ".m_States", "a layer needs at least one state");
        if (!std::isfinite(layer.m_DefaultWeight)) fail(layerPath, layerField + ".m_DefaultWeight", "not a finite number");
        // Created afresh for each layer, so two layers may both have an "Idle" state.
        std::set<std::string> stateNames;
        for (std::size_t si = 0; si < layer.m_States.size(); ++si) {
            const AnimatorStateDesc& state = layer.m_States[si];
            const std::string field = layerField + "." + Indexed("m_States", si);
            const std::string path = layerPath + "/" + state.m_Name;
            // A state called "*" could not be told apart from the any-state marker in m_From.
            if (state.m_Name.empty() || state.m_Name == AnimatorTransitionDesc::kAnyState)
                fail(layerPath, field + ".m_Name", "a state needs a name (and \"*\" is reserved)");
            if (!stateNames.insert(state.m_Name).second)
                fail(path, field + ".m_Name", "state \"" + state.m_Name + "\" is declared twice in the layer");
            // Written as a negated comparison so that NaN fails too; testing for <= 0 would let it
            // through.
            if (!(state.m_Length > 0.0f)) fail(path, field + ".m_Length", "a state's length must be above 0 seconds");
            if (!std::isfinite(state.m_Speed)) fail(path, field + ".m_Speed", "not a finite number");
            // An empty name means the state has no speed parameter.
            if (!state.m_SpeedParameter.empty() && !floatParameter(state.m_SpeedParameter))
                fail(path, field + ".m_SpeedParameter", "\"" + state.m_SpeedParameter + "\" is not a Float parameter");
            for (std::size_t ei = 0; ei < state.m_Events.size(); ++ei) {
                const auto& e = state.m_Events[ei];
                std::string eventField = field + "." + Indexed("m_Events", ei);
                if (e.m_FunctionName.empty()) fail(path, eventField + ".m_FunctionName", "an event needs a function name");
                // Both ends are allowed: an event may sit at exactly 0 or exactly 1.
                if (e.m_NormalizedTime < 0.0f || e.m_NormalizedTime > 1.0f)
                    fail(path, eventField + ".m_NormalizedTime", "an event's time must be within 0..1");
            }
            for (std::size_t ci = 0; ci < state.m_Curves.size(); ++ci) {
                const auto& c = state.m_Curves[ci];
                if (!floatParameter(c.m_ParameterName))
                    fail(path, field + "." + Indexed("m_Curves", ci) + ".m_ParameterName",
                         "\"" + c.m_ParameterName + "\" is not a Float parameter");
            }
        }
        // Tested once all state names are collected. Empty is accepted and stands for the first
        // state, which exists because empty layers were rejected above.
        if (!layer.m_DefaultState.empty() && !stateNames.count(layer.m_DefaultState))
            fail(layerPath, layerField + ".m_DefaultState", "no state named \"" + layer.m_DefaultState + "\"");
        for (std::size_t ti = 0; ti < layer.m_Transitions.size(); ++ti) {
            const AnimatorTransitionDesc& tr = layer.m_Transitions[ti];
            const std::string field = layerField + "." + Indexed("m_Transitions", ti);
            // Transitions may name states in any order, since the set is complete by now. "*" is
            // accepted only as a source; as m_To it fails, because no state can have that name.
            if (tr.m_From != AnimatorTransitionDesc::kAnyState && !stateNames.count(tr.m_From))
                fail(layerPath, field + ".m_From", "no state named \"" + tr.m_From + "\"");
            if (!stateNames.count(tr.m_To)) fail(layerPath, field + ".m_To", "no state named \"" + tr.m_To + "\"");
            // With neither, the transition would have nothing to wait for.
            if (tr.m_Conditions.empty() && !tr.m_HasExitTime)
                fail(layerPath, field + ".m_Conditions", "a transition needs conditions or an exit time");
            // Zero is valid and means an instant switch. NaN fails the comparison and infinity
            // fails isfinite.
            if (!(tr.m_Duration >= 0.0f) || !std::isfinite(tr.m_Duration))
                fail(layerPath, field + ".m_Duration", "a fade duration must be 0 or more seconds");
            // There is no upper limit, so 2.5 passes.
            if (!(tr.m_ExitTime >= 0.0f) || !std::isfinite(tr.m_ExitTime))
                fail(layerPath, field + ".m_ExitTime", "an exit time must be 0 or more");
            if (!std::isfinite(tr.m_Offset)) fail(layerPath, field + ".m_Offset", "not a finite number");
            for (std::size_t ci = 0; ci < tr.m_Conditions.size(); ++ci) {
                const auto& c = tr.m_Conditions[ci];
                std::string condField = field + "." + Indexed("m_Conditions", ci);
                int p = FindParameter(c.m_Parameter);
                if (p < 0) fail(layerPath, condField + ".m_Parameter", "no parameter named \"" + c.m_Parameter + "\"");
                AnimatorParameterType type = m_Parameters[static_cast<std::size_t>(p)].m_Type;
                // For example, Equals on a Float parameter is rejected here, at load, with both
                // names in the message.
                if (!ModeFits(type, c.m_Mode))
                    fail(layerPath, condField + ".m_Mode",
                         "mode " + EnumName(c.m_Mode) + " does not apply to " + EnumName(type) + " parameter \"" +
                             c.m_Parameter + "\"");
            }
        }
    }
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < m_Parameters.size(); ++i)
        if (m_Parameters[i].m_Name == name) return static_cast<int>(i);
    return -1;
}

// Validate does not require layer names to be unique, so the first layer with the name wins.
int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < m_Layers.size(); ++i)
        if (m_Layers[i].m_Name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    // Lets FindLayer's -1 be passed straight in: an absent layer simply has no states.
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_Layers.size()) return -1;
    const auto& states = m_Layers[static_cast<std::size_t>(layer)].m_States;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].m_Name == name) return static_cast<int>(i);
    return -1;
}

// Returns false and changes nothing when the layer or state is absent or the prototype is null. A
// found state proves the layer index is in range, which the casts below rely on.
bool AnimatorController::AddBehaviour(int layer, std::string_view state, std::shared_ptr<StateMachineBehaviour> prototype) {
    int index = FindState(layer, state);
    if (index < 0 || !prototype) return false;
    m_Layers[static_cast<std::size_t>(layer)].m_States[static_cast<std::size_t>(index)].m_Behaviours.items.push_back(
        std::move(prototype));
    return true;
}

}  // namespace engine
