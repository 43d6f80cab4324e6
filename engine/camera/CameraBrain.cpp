/*
 * Each step asks the CameraSystem for the best live virtual camera, starts a blend or cuts when it
 * differs from the active one, and writes the resulting pose and lens to the camera. A running
 * blend is a chain: a change in mid-blend makes the old blend the moving source of the new one.
 * m_state holds the last pose shown and seeds the next blend.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Deeper chains of interrupted blends freeze their oldest source.
constexpr int kMaxBlendDepth = 4;
}

// One link of the blend chain. The source is either fromBlend or fromCamera; the two snapshots
// hold the last known states, so the blend can still finish when a camera reference yields null.
struct CameraBrain::Blend {
    Ref<VirtualCamera> fromCamera;
    std::unique_ptr<Blend> fromBlend;
    CameraState fromSnapshot;
    Ref<VirtualCamera> to;
    CameraState toSnapshot;
    CameraBlendDefinition definition;
    float elapsed = 0.0f;

    bool Done() const { return elapsed >= definition.m_Time; }
    int Depth() const { return fromBlend ? 1 + fromBlend->Depth() : 1; }

    void Advance(float dt) {
        elapsed += dt;
        if (!fromBlend) return;
        fromBlend->Advance(dt);
        // A finished inner blend is replaced by the camera it led to, so the outer blend goes on
        // following that camera instead of a fixed pose.
        if (fromBlend->Done()) {
            fromSnapshot = fromBlend->Evaluate();
            fromCamera = fromBlend->to;
            fromBlend.reset();
        }
    }

    CameraState Evaluate() {
        // Refreshes the snapshots as it reads, which is why Evaluate is not const.
        if (fromBlend) fromSnapshot = fromBlend->Evaluate();
        else if (VirtualCamera* c = fromCamera.Get()) fromSnapshot = c->State();
        if (VirtualCamera* c = to.Get()) toSnapshot = c->State();
        // With m_Time 2 and elapsed 0.5, t is 0.25, and EaseInOut gives a weight of about 0.156.
        float t = definition.m_Time > 0.0f ? elapsed / definition.m_Time : 1.0f;
        return CameraState::Lerp(fromSnapshot, toSnapshot, definition.Weight(t));
    }

    void Freeze(int depth) {
        if (!fromBlend) return;
        // The outermost blend is depth 1, so at most four links remain. Whatever lies behind the
        // fourth is evaluated once and kept as a still snapshot, which bounds the recursion and
        // the memory when cameras change rapidly.
        if (depth >= kMaxBlendDepth) {
            fromSnapshot = fromBlend->Evaluate();
            fromBlend.reset();
            return;
        }
        fromBlend->Freeze(depth + 1);
    }

    // The live cameras of the chain update their pose.
    void UpdateSources() {
        if (fromBlend) fromBlend->UpdateSources();
        else if (VirtualCamera* c = fromCamera.Get(); c && c->IsLive()) c->UpdateState();
    }
};

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& t) {
    t.Field("m_DefaultBlend", &CameraBrain::m_DefaultBlend)
        .Field("m_CustomBlends", &CameraBrain::m_CustomBlends)
        .Field("m_IgnoreTimeScale", &CameraBrain::m_IgnoreTimeScale);
}

CameraBrain::CameraBrain() = default;
// Defined here because unique_ptr needs the complete Blend type to delete it, and the header only
// declares it.
CameraBrain::~CameraBrain() = default;

float CameraBrain::BlendElapsed() const { return m_blend ? m_blend->elapsed : 0.0f; }
float CameraBrain::BlendDuration() const { return m_blend ? m_blend->definition.m_Time : 0.0f; }

const CameraBlendDefinition& CameraBrain::LookUpBlend(const std::string& from, const std::string& to) const {
    if (const CameraBlendSettings* settings = m_CustomBlends.Get()) return settings->Find(from, to, m_DefaultBlend);
    return m_DefaultBlend;
}

void CameraBrain::ManualUpdate(float scaledDelta, float unscaledDelta) {
    auto* system = GetWorld().GetSystem<CameraSystem>();
    if (system == nullptr) return;
    const float dt = m_IgnoreTimeScale ? unscaledDelta : scaledDelta;
    VirtualCamera* best = system->BestLiveCamera();
    VirtualCamera* previous = m_active.Get();
    bool activated = false;
    bool finished = false;

    if (best != nullptr && best != previous) {
        // The first camera ever seen is taken without a blend, since m_state holds no shown pose
        // yet. The lookup uses the stored name because the previous camera may no longer exist.
        if (m_hadCamera) {
            const CameraBlendDefinition& definition = LookUpBlend(m_activeName, best->GetObject().Name());
            if (definition.IsCut()) {
                // A cut also drops any blend still running.
                m_blend.reset();
            } else {
                auto blend = std::make_unique<Blend>();
                // A copy, so later edits to the settings do not alter a blend in progress.
                blend->definition = definition;
                blend->to = best;
                // Used as the start when neither a running blend nor a previous camera is
                // available.
                blend->fromSnapshot = m_state;
                if (m_blend) blend->fromBlend = std::move(m_blend);
                else if (previous != nullptr) blend->fromCamera = previous;
                blend->Freeze(1);
                m_blend = std::move(blend);
            }
        }
        m_active = best;
        m_activeName = best->GetObject().Name();
        m_hadCamera = true;
        activated = true;
    }

    // With no live camera a running blend still plays to its end; without one the camera keeps its
    // last pose. Past this point best is non-null whenever m_blend is empty.
    if (best == nullptr && !m_blend) return;
    if (best != nullptr) best->UpdateState();
    if (m_blend) {
        m_blend->UpdateSources();
        m_blend->Advance(dt);
        CameraState state = m_blend->Evaluate();
        // The pose is evaluated before the blend is dropped, so the last frame still shows the end
        // of the blend. OnBlendFinished handlers then see IsBlending() as false.
        if (m_blend->Done()) {
            m_blend.reset();
            finished = true;
        }
        Apply(state);
    } else {
        Apply(best->State());
    }
    if (activated) OnCameraActivated.Raise(best, previous);
    if (finished) OnBlendFinished.Raise(m_active.Get());
}

void CameraBrain::Apply(const CameraState& state) {
    // Kept apart from the transform, which the shaker offsets later, so a shake never leaks into
    // the start of the next blend.
    m_state = state;
    GetTransform().SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = GetComponent<Camera>()) {
        camera->SetFieldOfView(state.fieldOfView);
        camera->SetClipPlanes(state.nearClipPlane, state.farClipPlane);
    }
}

void CameraBrain::OnEnable() {
    if (auto* system = GetWorld().GetSystem<CameraSystem>()) system->Register(*this);
}

void CameraBrain::OnDisable() {
    if (auto* system = GetWorld().GetSystem<CameraSystem>()) system->Unregister(*this);
}

}  // namespace engine
