/*
 * Plays a controller's layered state machine: EnsureBuilt turns the controller into a Runtime of
 * index-based tables plus live parameters and playback positions, and Advance moves it on. In a
 * step each layer takes up its request, moves its playback and, unless fading, looks for a
 * transition; curves then write their parameters, and last the queued notices go out to behaviours
 * and event receivers. Play and CrossFade only leave a request for the next step. While
 * m_advancing is set, SetController and Rebind are put off, because the step holds references into
 * the Runtime that a rebuild would destroy.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A hostile speed must not stall the frame; no sane content passes this many events in one step.
constexpr int kMaxEventsPerStep = 1000;
}  // namespace

// The live value of one parameter; type decides which of f, i and b is in use, and a trigger keeps
// its flag in b. defaultFloat is not changed after the build, as ApplyCurves blends from it.
struct Animator::Parameter {
    std::int32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    DampedFloatState f;
    int i = 0;
    bool b = false;
    float defaultFloat = 0.0f;
};

// The position within one state, or no state at -1. At time 2.25 a looping state is a quarter into
// its third loop; the whole part is kept so that events and exit times can be told apart loop by
// loop.
struct Animator::Playback {
    int state = -1;
    double time = 0.0;  // normalised, whole loops counted
    bool fresh = true;  // not yet advanced: events exactly at the start time fire on the first step
};

// The running state of one layer together with its lookup tables. The tables follow the
// controller's own state and transition order, so an index found in the controller fits them all.
struct Animator::Layer {
    float weight = 1.0f;
    Playback current;
    Playback next;  // the state fading in (state -1: no fade)
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    // False until the first step, so the default state's Enter hook comes from a step and not from
    // the build.
    bool entered = false;

    enum class Request { None, Play, CrossFade };
    // One slot per layer: a second Play or CrossFade before the next step replaces the first.
    Request request = Request::None;
    int requestState = -1;
    float requestTime = 0.0f;
    float requestDuration = 0.0f;

    // per state
    std::vector<std::int32_t> stateHashes;
    std::vector<std::int32_t> tagHashes;
    std::vector<int> speedParameter;
    std::vector<std::vector<std::size_t>> eventOrder;
    // Pairs of parameter index and pointer into the controller's own curve data, so the
    // controller's states and curves must stay in place while this runtime is in use.
    std::vector<std::vector<std::pair<std::size_t, const AnimationCurve*>>> curves;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;
    // per transition
    std::vector<int> transitionFrom;  // -1: any state
    std::vector<int> transitionTo;
    std::vector<std::vector<int>> conditionParams;  // parameter index per condition (-1: unknown)
};

// A hook call or animation event recorded while layers step and sent out later by Deliver. info is
// a snapshot from the moment of queuing, so an Exit notice still describes the state being left.
struct Animator::Notice {
    using Kind = NoticeKind;
    Kind kind = Kind::Update;
    int layer = 0;
    int state = -1;
    AnimatorStateInfo info;
    AnimationEvent event;
};

// Everything derived from one controller, replaced as a whole by Build. params has the
// controller's order, so the result of FindParameter indexes it directly, while paramIndex serves
// callers that hold a hash.
struct Animator::Runtime {
    AnimatorController* controller = nullptr;
    std::vector<Parameter> params;
    std::unordered_map<std::int32_t, std::size_t> paramIndex;
    std::vector<Layer> layers;
    // Indices of the Float parameters that at least one state drives with a curve; ApplyCurves
    // overwrites these in each step.
    std::vector<std::size_t> curveParams;
    std::vector<Notice> notices;
    std::vector<Notice> delivering;
};

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("m_Controller", &Animator::m_Controller)
        .Field("m_Speed", &Animator::m_Speed)
        .Field("m_UpdateMode", &Animator::m_UpdateMode)
        .Field("m_KeepStateOnDisable", &Animator::m_KeepStateOnDisable);
}

Animator::Animator() = default;
// Defined here because Runtime is a complete type only in this file, and destroying the owning
// pointer m_runtime needs that.
Animator::~Animator() = default;

std::int32_t Animator::StringToHash(std::string_view name) {
    // This is 32-bit FNV-1a. Unsigned arithmetic makes the overflow wrap in a defined way, and the
    // cast to an unsigned byte below keeps non-ASCII characters from being sign-extended, so the
    // ids match on platforms with signed and unsigned char.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

bool AnimatorStateInfo::IsName(const std::string& stateName) const { return nameHash == Animator::StringToHash(stateName); }
bool AnimatorStateInfo::IsTag(const std::string& tag) const { return tagHash == Animator::StringToHash(tag); }

// ---- building ----

void Animator::EnsureBuilt() const {
    AnimatorController* controller = m_Controller.Get();
    const void* key = controller ? m_Controller.Watch().Key() : nullptr;
    // Both the pointer and the watch key must match what the runtime was built from. Edits inside
    // the same controller are not noticed here; they need a Rebind.
    if (m_runtime && key == m_builtWatch.Key() && controller == m_builtFor) return;
    Build(controller);
}

void Animator::Build(AnimatorController* controller) const {
    // Replacing the runtime drops parameter values, playback positions, waiting requests and
    // behaviour copies. Without a controller the runtime is left empty instead of null, so the
    // query methods can read it without a further check.
    m_runtime = std::make_unique<Runtime>();
    m_builtFor = controller;
    m_builtWatch = controller ? m_Controller.Watch() : LifeWatch();
    Runtime& rt = *m_runtime;
    rt.controller = controller;
    if (!controller) return;

    rt.params.reserve(controller->m_Parameters.size());
    for (const auto& desc : controller->m_Parameters) {
        Parameter p;
        p.hash = StringToHash(desc.m_Name);
        p.type = desc.m_Type;
        p.defaultFloat = desc.m_DefaultFloat;
        p.f.value = desc.m_DefaultFloat;
        p.i = desc.m_DefaultInt;
        // A trigger starts unset whatever default the controller holds; otherwise it could fire a
        // transition in the first step.
        p.b = desc.m_Type == AnimatorParameterType::Trigger ? false : desc.m_DefaultBool;
        // emplace keeps the existing entry, so of two parameters with the same hash the first is
        // the one reached by id.
        rt.paramIndex.emplace(p.hash, rt.params.size());
        rt.params.push_back(p);
    }
    std::vector<bool> curveDriven(rt.params.size(), false);

    rt.layers.resize(controller->m_Layers.size());
    for (std::size_t li = 0; li < controller->m_Layers.size(); ++li) {
        const AnimatorLayerDesc& desc = controller->m_Layers[li];
        Layer& layer = rt.layers[li];
        layer.weight = desc.m_DefaultWeight;
        const std::size_t count = desc.m_States.size();
        layer.stateHashes.resize(count);
        layer.tagHashes.resize(count);
        layer.speedParameter.assign(count, -1);
        layer.eventOrder.resize(count);
        layer.curves.resize(count);
        layer.behaviours.resize(count);
        for (std::size_t si = 0; si < count; ++si) {
            const AnimatorStateDesc& state = desc.m_States[si];
            layer.stateHashes[si] = StringToHash(state.m_Name);
            layer.tagHashes[si] = state.m_Tag.empty() ? 0 : StringToHash(state.m_Tag);
            if (!state.m_SpeedParameter.empty()) layer.speedParameter[si] = controller->FindParameter(state.m_SpeedParameter);
            auto& order = layer.eventOrder[si];
            for (std::size_t e = 0; e < state.m_Events.size(); ++e) order.push_back(e);
            // Events are visited in time order, and the stable sort leaves those with equal times
            // in the order they were authored. Sorting indices leaves the controller's own list
            // untouched.
            std::stable_sort(order.begin(), order.end(), [&state](std::size_t a, std::size_t b) {
                return state.m_Events[a].m_NormalizedTime < state.m_Events[b].m_NormalizedTime;
            });
            for (const auto& curve : state.m_Curves) {
                int p = controller->FindParameter(curve.m_ParameterName);
                // A curve that names an unknown parameter, or one that is not a Float, is left
                // out, so ApplyCurves need not check types.
                if (p < 0 || rt.params[static_cast<std::size_t>(p)].type != AnimatorParameterType::Float) continue;
                layer.curves[si].emplace_back(static_cast<std::size_t>(p), &curve.m_Curve);
                curveDriven[static_cast<std::size_t>(p)] = true;
            }
            for (const auto& prototype : state.m_Behaviours.items) {
                if (!prototype) continue;
                // Each animator gets its own copies, so behaviours can keep per-animator data
                // although the controller may be shared.
                if (auto copy = prototype->Clone()) {
                    layer.behaviours[si].push_back(std::move(copy));
                } else {
                    log::Error("Animator on '{}': behaviour {} of state '{}' cannot be copied; it is skipped",
                               GetObject().Path(), prototype->GetType().Name(), state.m_Name);
                }
            }
        }
        // Both an empty and an unknown default state name fall back to state 0.
        int initial = desc.m_DefaultState.empty() ? 0 : controller->FindState(static_cast<int>(li), desc.m_DefaultState);
        layer.current.state = initial < 0 ? 0 : initial;
        for (const auto& tr : desc.m_Transitions) {
            layer.transitionFrom.push_back(tr.m_From == AnimatorTransitionDesc::kAnyState
                                               ? -1
                                               : controller->FindState(static_cast<int>(li), tr.m_From));
            layer.transitionTo.push_back(controller->FindState(static_cast<int>(li), tr.m_To));
            std::vector<int> params;
            for (const auto& c : tr.m_Conditions) params.push_back(controller->FindParameter(c.m_Parameter));
            layer.conditionParams.push_back(std::move(params));
        }
    }
    for (std::size_t p = 0; p < curveDriven.size(); ++p)
        if (curveDriven[p]) rt.curveParams.push_back(p);
}

void Animator::SetController(AnimatorController* controller) {
    // A rebuild now would free the layers and behaviours the running step is using. The controller
    // is stored instead and applied at the end of Advance; if several calls come in, the last one
    // wins.
    if (m_advancing) {
        m_pendingController = controller;
        m_hasPendingController = true;
        return;
    }
    m_hasPendingController = false;
    m_Controller.Reset(controller);
    Build(controller);
}

void Animator::Rebind() {
    if (m_advancing) {
        // Handing the present controller to SetController stores it as pending, so the rebuild
        // happens once the step is over.
        SetController(m_Controller.Get());
        return;
    }
    Build(m_Controller.Get());
}

void Animator::WarnOnce(std::int32_t id, const std::string& message) const {
    // The id is the only key: after one warning for an id, other messages with the same id are
    // dropped too, for example a failed SetBool after a failed SetFloat. This keeps calls made in
    // each frame from flooding the log.
    if (!m_warned.insert(id).second) return;
    log::Warning("Animator on '{}': {}", GetObject().Path(), message);
}

// ---- parameters ----

Animator::Parameter* Animator::FindParam(std::int32_t id, AnimatorParameterType expected, const char* operation) const {
    EnsureBuilt();
    auto it = m_runtime->paramIndex.find(id);
    if (it == m_runtime->paramIndex.end()) {
        WarnOnce(id, std::string(operation) + ": no parameter with id " + std::to_string(id) +
                         (m_runtime->controller ? "" : " (no controller)"));
        return nullptr;
    }
    Parameter& p = m_runtime->params[it->second];
    // A parameter of another type is treated as missing, so setters do nothing and getters return
    // zero or false, with a warning.
    if (p.type != expected) {
        WarnOnce(id, std::string(operation) + ": parameter " + std::to_string(id) + " is a " + EnumName(p.type) +
                         " parameter");
        return nullptr;
    }
    return &p;
}

bool Animator::HasParameter(std::int32_t id) const {
    EnsureBuilt();
    return m_runtime->paramIndex.count(id) != 0;
}

void Animator::SetFloat(std::int32_t id, float value) {
    if (Parameter* p = FindParam(id, AnimatorParameterType::Float, "SetFloat")) {
        p->f.value = value;
        // Without this, a later damped SetFloat would carry on with the speed of an earlier one
        // and drift away from the value just set.
        p->f.velocity = 0.0f;
    }
}

void Animator::SetFloat(std::int32_t id, float value, float dampTime, float deltaTime) {
    // The damping moves on once per call by the deltaTime given, not in Advance, so the caller has
    // to repeat the call to approach the value.
    if (Parameter* p = FindParam(id, AnimatorParameterType::Float, "SetFloat")) StepDampedFloat(p->f, value, dampTime, deltaTime);
}

float Animator::GetFloat(std::int32_t id) const {
    const Parameter* p = FindParam(id, AnimatorParameterType::Float, "GetFloat");
    return p ? p->f.value : 0.0f;
}

void Animator::SetInt(std::int32_t id, int value) {
    if (Parameter* p = FindParam(id, AnimatorParameterType::Int, "SetInt")) p->i = value;
}

int Animator::GetInt(std::int32_t id) const {
    const Parameter* p = FindParam(id, AnimatorParameterType::Int, "GetInt");
    return p ? p->i : 0;
}

void Animator::SetBool(std::int32_t id, bool value) {
    if (Parameter* p = FindParam(id, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}

bool Animator::GetBool(std::int32_t id) const {
    EnsureBuilt();
    auto it = m_runtime->paramIndex.find(id);
    // A trigger reads like a bool, as content authors expect.
    if (it != m_runtime->paramIndex.end() && m_runtime->params[it->second].type == AnimatorParameterType::Trigger)
        return m_runtime->params[it->second].b;
    const Parameter* p = FindParam(id, AnimatorParameterType::Bool, "GetBool");
    return p ? p->b : false;
}

void Animator::SetTrigger(std::int32_t id) {
    // The flag stays set across steps until a transition that lists this trigger is taken or
    // ResetTrigger clears it.
    if (Parameter* p = FindParam(id, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}

void Animator::ResetTrigger(std::int32_t id) {
    if (Parameter* p = FindParam(id, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}

// ---- layers ----

int Animator::LayerCount() const {
    EnsureBuilt();
    return static_cast<int>(m_runtime->layers.size());
}

int Animator::GetLayerIndex(std::string_view name) const {
    EnsureBuilt();
    return m_runtime->controller ? m_runtime->controller->FindLayer(name) : -1;
}

std::string Animator::GetLayerName(int layer) const {
    EnsureBuilt();
    if (!m_runtime->controller || layer < 0 || layer >= LayerCount()) return {};
    return m_runtime->controller->m_Layers[static_cast<std::size_t>(layer)].m_Name;
}

float Animator::GetLayerWeight(int layer) const {
    EnsureBuilt();
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return m_runtime->layers[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureBuilt();
    if (layer < 0 || layer >= LayerCount()) {
        // The text is hashed to get a key per layer number, as m_warned is shared with the
        // parameter and state ids.
        WarnOnce(StringToHash("layer:" + std::to_string(layer)), "SetLayerWeight: no layer " + std::to_string(layer));
        return;
    }
    // NaN would spread through the layer blend into the curve-driven parameters, so a non-finite
    // weight leaves the old one in place.
    if (!std::isfinite(weight)) return;
    m_runtime->layers[static_cast<std::size_t>(layer)].weight = math::Clamp01(weight);
}

// ---- states ----

AnimatorStateInfo Animator::Info(const Runtime& rt, std::size_t li, const Playback& playback) const {
    AnimatorStateInfo info;
    if (!rt.controller || playback.state < 0) return info;
    const Layer& layer = rt.layers[li];
    const AnimatorStateDesc& state = rt.controller->m_Layers[li].m_States[static_cast<std::size_t>(playback.state)];
    info.nameHash = layer.stateHashes[static_cast<std::size_t>(playback.state)];
    info.tagHash = layer.tagHashes[static_cast<std::size_t>(playback.state)];
    info.normalizedTime = static_cast<float>(playback.time);
    info.length = state.m_Length;
    info.loop = state.m_Loop;
    // This points into the controller and is not a copy, so it must not be used after the
    // controller or its states are gone.
    info.name = &state.m_Name;
    float speed = state.m_Speed;
    int sp = layer.speedParameter[static_cast<std::size_t>(playback.state)];
    if (sp >= 0) speed *= rt.params[static_cast<std::size_t>(sp)].f.value;
    info.speed = speed;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    EnsureBuilt();
    if (layer < 0 || layer >= LayerCount()) return {};
    return Info(*m_runtime, static_cast<std::size_t>(layer), m_runtime->layers[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    EnsureBuilt();
    if (layer < 0 || layer >= LayerCount()) return {};
    return Info(*m_runtime, static_cast<std::size_t>(layer), m_runtime->layers[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    EnsureBuilt();
    if (layer < 0 || layer >= LayerCount()) return false;
    // A next state is held only while a fade runs; a cut or the end of a fade clears it again.
    return m_runtime->layers[static_cast<std::size_t>(layer)].next.state >= 0;
}

bool Animator::HasState(int layer, std::int32_t stateHash) const {
    EnsureBuilt();
    if (layer < 0 || layer >= LayerCount()) return false;
    const auto& hashes = m_runtime->layers[static_cast<std::size_t>(layer)].stateHashes;
    return std::find(hashes.begin(), hashes.end(), stateHash) != hashes.end();
}

int Animator::ResolveLayer(const Runtime& rt, std::int32_t stateHash, int layer, int& stateOut) const {
    stateOut = -1;
    auto find = [&](std::size_t li) {
        const auto& hashes = rt.layers[li].stateHashes;
        auto it = std::find(hashes.begin(), hashes.end(), stateHash);
        return it == hashes.end() ? -1 : static_cast<int>(it - hashes.begin());
    };
    // A layer of zero or more restricts the search to that layer. A negative one takes the first
    // layer that has the state, so a state name used on several layers resolves to the lowest.
    if (layer >= 0) {
        if (static_cast<std::size_t>(layer) >= rt.layers.size()) return -1;
        stateOut = find(static_cast<std::size_t>(layer));
        return stateOut >= 0 ? layer : -1;
    }
    for (std::size_t li = 0; li < rt.layers.size(); ++li) {
        stateOut = find(li);
        if (stateOut >= 0) return static_cast<int>(li);
    }
    return -1;
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
    CrossFade(stateHash, 0.0f, layer, normalizedTime);
}

void Animator::CrossFade(std::int32_t stateHash, float durationSeconds, int layer, float normalizedOffset) {
    EnsureBuilt();
    int state = -1;
    int li = ResolveLayer(*m_runtime, stateHash, layer, state);
    if (li < 0) {
        WarnOnce(stateHash, "Play/CrossFade: no state with id " + std::to_string(stateHash) +
                                (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
        return;
    }
    Layer& l = m_runtime->layers[static_cast<std::size_t>(li)];
    // Nothing changes until the next Advance, so GetCurrentStateInfo still reports the old state
    // right after this call. An infinite duration is stored as 0 below, which makes StartState cut
    // at once; NaN fails this comparison and becomes a plain Play.
    l.request = durationSeconds > 0.0f ? Layer::Request::CrossFade : Layer::Request::Play;
    l.requestState = state;
    l.requestTime = std::isfinite(normalizedOffset) ? normalizedOffset : 0.0f;
    l.requestDuration = std::isfinite(durationSeconds) ? std::max(0.0f, durationSeconds) : 0.0f;
}

std::vector<StateMachineBehaviour*> Animator::GetBehaviours(int layer, std::string_view state) {
    EnsureBuilt();
    std::vector<StateMachineBehaviour*> out;
    if (!m_runtime->controller) return out;
    int index = m_runtime->controller->FindState(layer, state);
    if (index < 0) return out;
    // The pointers belong to the runtime and dangle after SetController, Rebind or any other
    // rebuild, so callers should fetch them again then.
    for (auto& b : m_runtime->layers[static_cast<std::size_t>(layer)].behaviours[static_cast<std::size_t>(index)])
        out.push_back(b.get());
    return out;
}

// ---- bones ----

const BoneMap& Animator::Bones() {
    // The map is built on first use and then kept. Nothing here notices a changed hierarchy, so
    // call RebuildBones after changing it.
    if (!m_bonesBuilt) RebuildBones();
    return m_bones;
}

void Animator::RebuildBones() {
    m_bones.Build(GetObject());
    m_bonesBuilt = true;
}

// ---- stepping ----

namespace {
// Only states with behaviours need hook notices.
bool Hooked(const std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>& behaviours, int state) {
    return state >= 0 && !behaviours[static_cast<std::size_t>(state)].empty();
}
}  // namespace

void Animator::Hook(Runtime& rt, NoticeKind kind, std::size_t li, const Playback& playback) {
    if (!Hooked(rt.layers[li].behaviours, playback.state)) return;
    // Info is taken now because playback may have moved on or been replaced by the time Deliver
    // runs.
    rt.notices.push_back({kind, static_cast<int>(li), playback.state, Info(rt, li, playback), {}});
}

void Animator::StartState(Runtime& rt, std::size_t li, int state, float time, float fade) {
    Layer& layer = rt.layers[li];
    Playback started{state, static_cast<double>(time), true};
    // Cuts straight to the new state. A layer that has not been entered has nothing to fade from,
    // so even a cross-fade request cuts there, and no Exit is sent for a default state that never
    // got its Enter.
    if (fade <= 0.0f || !layer.entered) {
        if (layer.entered) Hook(rt, NoticeKind::Exit, li, layer.current);
        layer.current = started;
        layer.next = Playback{};
        layer.entered = true;
        Hook(rt, NoticeKind::Enter, li, layer.current);
        return;
    }
    // The old state keeps playing as current while this one fades in. Its Exit is sent when the
    // fade ends, so Enter of the new state comes before Exit of the old one.
    layer.next = started;
    layer.fadeDuration = fade;
    layer.fadeElapsed = 0.0f;
    Hook(rt, NoticeKind::Enter, li, layer.next);
}

void Animator::AdvancePlayback(Runtime& rt, std::size_t li, Playback& playback, float deltaTime) {
    const AnimatorStateDesc& state = rt.controller->m_Layers[li].m_States[static_cast<std::size_t>(playback.state)];
    const Layer& layer = rt.layers[li];
    double speed = state.m_Speed;
    int sp = layer.speedParameter[static_cast<std::size_t>(playback.state)];
    if (sp >= 0) speed *= rt.params[static_cast<std::size_t>(sp)].f.value;
    // Seconds become a share of the state's length: 0.5 s at animator speed 1 and state speed 2 in
    // a state of length 4 gives 0.25. The speeds multiply, so two negative ones play forward.
    const double delta = static_cast<double>(deltaTime) * static_cast<double>(m_Speed) * speed / state.m_Length;
    const double a = playback.time;
    // A zero length gives infinity or NaN here; the time then stands still instead of being
    // spoiled for good.
    const double b = std::isfinite(delta) ? a + delta : a;
    const bool fresh = playback.fresh;
    playback.fresh = false;
    playback.time = b;
    const auto& order = layer.eventOrder[static_cast<std::size_t>(playback.state)];
    // With no movement there is nothing to pass, except that a fresh playback must still fire
    // events lying exactly at its start time.
    if (order.empty() || (a == b && !fresh)) return;

    int fired = 0;
    auto fire = [&](std::size_t e) {
        const AnimationEventDesc& desc = state.m_Events[e];
        Notice n;
        n.kind = Notice::Kind::Event;
        n.layer = static_cast<int>(li);
        n.state = playback.state;
        n.info = Info(rt, li, playback);
        n.event.functionName = desc.m_FunctionName;
        n.event.normalizedTime = desc.m_NormalizedTime;
        n.event.intParameter = desc.m_Int;
        n.event.floatParameter = desc.m_Float;
        n.event.stringParameter = desc.m_String;
        n.event.layer = static_cast<int>(li);
        n.event.state = n.info;
        rt.notices.push_back(std::move(n));
        ++fired;
    };
    // Event e of loop k sits at k + e. Forward playback passes (a, b] (from the start: [a, b]); backward
    // playback passes [b, a).
    if (b >= a) {
        // For a = 0.9 and b = 1.2, an event at 0.1 fires in loop 1 at t = 1.1. The search begins
        // one loop early because an event at 1.0 belongs to the loop before: a fresh start at a =
        // 1.0 finds it with k = 0.
        double firstLoop = state.m_Loop ? std::floor(a) - 1.0 : 0.0;
        double lastLoop = state.m_Loop ? std::floor(b) : 0.0;
        // The limit is tested between loops, so a loop once begun is finished.
        for (double k = firstLoop; k <= lastLoop && fired < kMaxEventsPerStep; k += 1.0) {
            for (std::size_t e : order) {
                double t = k + state.m_Events[e].m_NormalizedTime;
                if ((t > a || (fresh && t == a)) && t <= b) fire(e);
            }
        }
    } else {
        double firstLoop = state.m_Loop ? std::floor(a) : 0.0;
        // One loop below floor(b) is included for the same reason: moving back to b = 1.0, an
        // event at 1.0 is reached with k = 0.
        double lastLoop = state.m_Loop ? std::floor(b) - 1.0 : 0.0;
        for (double k = firstLoop; k >= lastLoop && fired < kMaxEventsPerStep; k -= 1.0) {
            for (auto it = order.rbegin(); it != order.rend(); ++it) {
                double t = k + state.m_Events[*it].m_NormalizedTime;
                if ((t < a || (fresh && t == a)) && t >= b) fire(*it);
            }
        }
    }
    if (fired >= kMaxEventsPerStep)
        WarnOnce(StringToHash("events:" + state.m_Name),
                 "state '" + state.m_Name + "' passed more than " + std::to_string(kMaxEventsPerStep) +
                     " events in one step; the rest were dropped");
}

bool Animator::ExitTimeReached(const AnimatorStateDesc& state, double from, double to, float exitTime) const {
    // A state that does not loop holds its last position past the exit time, so this stays true in
    // later steps and the transition can wait for its conditions.
    if (!state.m_Loop) return to >= exitTime;
    // A looping state reaches its exit time once per loop: when this step passes k + exitTime.
    double e = exitTime;
    if (to < e) return false;
    if (from < e) return true;
    // Finds the last exit point at or before to. With exitTime 0.75, a step from 1.5 to 1.8 gives
    // k = 1 and point 1.75, which was passed; a step from 1.8 to 1.9 gives 1.75 again, but from
    // lies beyond it, so the result is false.
    double frac = exitTime - std::floor(exitTime);
    double k = std::floor(to - frac);
    return from < k + frac && to >= k + frac;
}

bool Animator::ConditionsHold(const Runtime& rt, const AnimatorTransitionDesc& transition,
                              const std::vector<int>& params) const {
    for (std::size_t ci = 0; ci < transition.m_Conditions.size(); ++ci) {
        const auto& c = transition.m_Conditions[ci];
        // A condition on an unknown parameter fails, which keeps its transition from being taken.
        // A transition without conditions passes the loop and holds.
        if (params[ci] < 0) return false;
        const Parameter& p = rt.params[static_cast<std::size_t>(params[ci])];
        float value = p.type == AnimatorParameterType::Float ? p.f.value : static_cast<float>(p.i);
        bool ok = false;
        switch (c.m_Mode) {
            case AnimatorConditionMode::If: ok = p.b; break;
            case AnimatorConditionMode::IfNot: ok = !p.b; break;
            case AnimatorConditionMode::Greater: ok = value > c.m_Threshold; break;
            case AnimatorConditionMode::Less: ok = value < c.m_Threshold; break;
            // The threshold is stored as a float, so it is rounded before the integer comparison;
            // 1.9999 counts as 2 where a plain cast would give 1.
            case AnimatorConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(c.m_Threshold)); break;
            case AnimatorConditionMode::NotEqual: ok = p.i != static_cast<int>(std::lround(c.m_Threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::StepLayer(Runtime& rt, std::size_t li, float deltaTime) {
    Layer& layer = rt.layers[li];
    const AnimatorLayerDesc& desc = rt.controller->m_Layers[li];

    if (layer.request != Layer::Request::None) {
        Layer::Request request = layer.request;
        // Cleared before the state starts, so one request is carried out once.
        layer.request = Layer::Request::None;
        if (layer.next.state >= 0) {
            // A new request cuts a running fade short: the state fading in becomes the one playing.
            Hook(rt, NoticeKind::Exit, li, layer.current);
            layer.current = layer.next;
            layer.next = Playback{};
        }
        StartState(rt, li, layer.requestState, layer.requestTime,
                   request == Layer::Request::CrossFade ? layer.requestDuration : 0.0f);
    }
    if (!layer.entered) {
        layer.entered = true;
        Hook(rt, NoticeKind::Enter, li, layer.current);
    }

    // The times before and after the move are kept because an exit time is judged by what this
    // step passed, not by where it ended.
    const double from = layer.current.time;
    AdvancePlayback(rt, li, layer.current, deltaTime);
    const double to = layer.current.time;
    if (layer.next.state >= 0) AdvancePlayback(rt, li, layer.next, deltaTime);
    Hook(rt, NoticeKind::Update, li, layer.current);
    if (layer.next.state >= 0) Hook(rt, NoticeKind::Update, li, layer.next);

    if (layer.next.state >= 0) {
        // The fade runs in seconds scaled by the animator's speed, not the state's. The absolute
        // value lets it finish during backward playback too, while a speed of 0 holds it.
        layer.fadeElapsed += std::fabs(deltaTime * m_Speed);
        if (layer.fadeElapsed >= layer.fadeDuration) {
            Hook(rt, NoticeKind::Exit, li, layer.current);
            // No Enter is sent here, since the state got its own when the fade began. The return
            // below means transitions are not looked at in a step that was fading, even if the
            // fade has just ended.
            layer.current = layer.next;
            layer.next = Playback{};
        }
        return;
    }

    const int current = layer.current.state;
    const AnimatorStateDesc& currentDesc = desc.m_States[static_cast<std::size_t>(current)];
    // Transitions with source -1 go first and so take precedence over those of the current state;
    // within a pass the controller's order decides.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t ti = 0; ti < desc.m_Transitions.size(); ++ti) {
            const int fromState = layer.transitionFrom[ti];
            const int toState = layer.transitionTo[ti];
            const AnimatorTransitionDesc& tr = desc.m_Transitions[ti];
            if (toState < 0) continue;
            if (pass == 0) {
                if (fromState != -1) continue;
                // Without this check an any-state transition whose conditions stay true would
                // restart its target in every step. The flag is not asked in the second pass,
                // where a transition back to the same state is explicit.
                if (toState == current && !tr.m_CanTransitionToSelf) continue;
            } else if (fromState != current) {
                continue;
            }
            // For a looping state the exit point counts only in the step that passes it; if the
            // conditions fail in that step, the transition waits for the next loop.
            if (tr.m_HasExitTime && !ExitTimeReached(currentDesc, from, to, tr.m_ExitTime)) continue;
            const std::vector<int>& params = layer.conditionParams[ti];
            if (!ConditionsHold(rt, tr, params)) continue;
            // Triggers are used up only once the transition is certain, so a failed attempt leaves
            // them set. Layers later in this step already see them cleared.
            for (int p : params) {
                if (p >= 0 && rt.params[static_cast<std::size_t>(p)].type == AnimatorParameterType::Trigger)
                    rt.params[static_cast<std::size_t>(p)].b = false;
            }
            // Returning right away limits a layer to one transition per step, so a ring of states
            // with true conditions cannot loop forever. The new state first advances in the next
            // step.
            StartState(rt, li, toState, tr.m_Offset, tr.m_Duration);
            return;
        }
    }
}

void Animator::ApplyCurves(Runtime& rt) {
    if (rt.curveParams.empty()) return;
    auto sample = [&rt](std::size_t li, const Playback& playback, std::size_t param, float& out) {
        if (playback.state < 0) return false;
        const auto& curves = rt.layers[li].curves[static_cast<std::size_t>(playback.state)];
        for (const auto& [p, curve] : curves) {
            if (p != param) continue;
            const auto& state = rt.controller->m_Layers[li].m_States[static_cast<std::size_t>(playback.state)];
            // A looping time is wrapped into one loop, also when negative: 2.25 gives 0.25 and
            // -0.25 gives 0.75. Other states stay on the curve's first or last point.
            double t = state.m_Loop ? playback.time - std::floor(playback.time) : std::clamp(playback.time, 0.0, 1.0);
            out = curve->Evaluate(static_cast<float>(t));
            return true;
        }
        return false;
    };
    for (std::size_t param : rt.curveParams) {
        Parameter& p = rt.params[param];
        // Starting from the default means a driven parameter returns to it when no playing state
        // has a curve for it. Values written with SetFloat to such a parameter last only until
        // this point.
        float acc = p.defaultFloat;
        for (std::size_t li = 0; li < rt.layers.size(); ++li) {
            const Layer& layer = rt.layers[li];
            float a = p.defaultFloat;
            float b = p.defaultFloat;
            bool hasA = sample(li, layer.current, param, a);
            bool hasB = layer.next.state >= 0 && sample(li, layer.next, param, b);
            // A layer that has no curve for this parameter leaves the result of the lower layers
            // alone.
            if (!hasA && !hasB) continue;
            float value = a;
            if (layer.next.state >= 0) {
                float w = layer.fadeDuration > 0.0f ? math::Clamp01(layer.fadeElapsed / layer.fadeDuration) : 1.0f;
                // A side without a curve counts as the default: fading from a curve value of 1.0
                // to a state without one, with default 0, gives 0.75 at w = 0.25.
                value = math::Lerp(a, b, w);
            }
            // Layer 0 is the base and ignores its weight; higher layers blend over it. A base of
            // 0.2 and a second layer of 1.0 at weight 0.5 give 0.6.
            acc = li == 0 ? value : math::Lerp(acc, value, layer.weight);
        }
        p.f.value = acc;
        p.f.velocity = 0.0f;
    }
}

void Animator::Deliver(Runtime& rt) {
    // Callbacks run only now, after the layers and curves are done, so they see the finished
    // result of the step and cannot disturb the stepping loops. Swapping lets both vectors keep
    // their memory for later steps.
    rt.delivering.swap(rt.notices);
    rt.notices.clear();
    SceneObject& object = GetObject();
    for (const Notice& n : rt.delivering) {
        if (n.kind == Notice::Kind::Event) {
            // Components added by a handler join from the next event on.
            const auto& components = object.Components();
            for (std::size_t i = 0; i < components.size(); ++i) {
                Component* c = components[i].get();
                // Tested for each notice, as an earlier handler may have disabled or destroyed the
                // component in the meantime.
                if (!c->IsAlive() || !c->Enabled()) continue;
                if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c)) receiver->OnAnimationEvent(n.event);
            }
            continue;
        }
        // The behaviours stay valid while their callbacks run, even if one calls SetController,
        // because that change is stored until Advance ends.
        auto& list = rt.layers[static_cast<std::size_t>(n.layer)].behaviours[static_cast<std::size_t>(n.state)];
        for (std::size_t i = 0; i < list.size(); ++i) {
            StateMachineBehaviour* b = list[i].get();
            switch (n.kind) {
                case Notice::Kind::Enter: b->OnStateEnter(*this, n.info, n.layer); break;
                case Notice::Kind::Update: b->OnStateUpdate(*this, n.info, n.layer); break;
                case Notice::Kind::Exit: b->OnStateExit(*this, n.info, n.layer); break;
                case Notice::Kind::Event: break;
            }
        }
    }
    rt.delivering.clear();
}

void Animator::Advance(float deltaTime) {
    // A callback that calls Advance gets no nested step, which would reuse the notice lists being
    // delivered. A NaN or infinite delta is ignored as a whole.
    if (m_advancing || !std::isfinite(deltaTime)) return;
    EnsureBuilt();
    Runtime& rt = *m_runtime;
    if (!rt.controller) return;
    m_advancing = true;
    for (std::size_t li = 0; li < rt.layers.size(); ++li) StepLayer(rt, li, deltaTime);
    // Curves come after the layers, so transition conditions see the curve values of the step
    // before, and callbacks in Deliver see the new ones.
    ApplyCurves(rt);
    Deliver(rt);
    m_advancing = false;
    // m_advancing must be false by now, or SetController would only store the controller again.
    // The old runtime is destroyed here, so rt must not be used afterwards.
    if (m_hasPendingController) SetController(m_pendingController);
}

// ---- lifecycle ----

void Animator::OnEnable() {
    // The reset applies only after an earlier disable, so parameters and requests set before the
    // first enable survive. With m_KeepStateOnDisable, playback resumes where it stopped.
    if (m_resetOnEnable && !m_KeepStateOnDisable) Rebind();
    m_resetOnEnable = false;
    // Without an animation system nothing is registered here; AnimationSystem::Install picks up
    // enabled animators when it adds one.
    if (auto* system = GetWorld().GetSystem<AnimationSystem>()) system->Register(*this);
}

void Animator::OnDisable() {
    // The reset is only noted here and done on the next enable, so state and parameters can still
    // be read while disabled.
    m_resetOnEnable = true;
    if (auto* system = GetWorld().GetSystem<AnimationSystem>()) system->Unregister(*this);
}

}  // namespace engine
