/*
 * Drives constraints in two levels: a builder walks its layers in order, and each rig walks the
 * constraints it collected. Both collect lazily on first evaluation and keep the result until
 * Build is called again. Whatever is switched off is released instead of evaluated, so its bones
 * do not keep a stale constrained pose.
 */
#include "engine/anim/Rig.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Rig::Build() {
    m_constraints.clear();
    for (RigConstraint* c : GetObject().GetComponentsInChildren<RigConstraint>(true)) m_constraints.emplace_back(c);
    m_built = true;
}

void Rig::Evaluate() {
    if (!m_built) Build();
    for (const auto& ref : m_constraints) {
        RigConstraint* c = ref.Get();
        if (c == nullptr) continue;
        // A disabled rig still evaluates its constraints, but with weight 0, on which they release
        // their bones.
        if (c->IsActiveAndEnabled()) c->Evaluate(IsActiveAndEnabled() ? m_Weight : 0.0f);
        else c->Release();
    }
}

void Rig::Release() {
    for (const auto& ref : m_constraints)
        if (RigConstraint* c = ref.Get()) c->Release();
}

void RigBuilder::Build() {
    m_found.clear();
    if (m_Layers.empty())
        for (Rig* rig : GetObject().GetComponentsInChildren<Rig>(true)) m_found.push_back({Ref<Rig>(rig), true});
    for (auto& layer : Layers())
        if (Rig* rig = layer.m_Rig.Get()) rig->Build();
    m_built = true;
}

// Chosen anew on each call, so filling m_Layers later takes effect at once; its rigs then build
// themselves on first evaluation.
std::vector<RigLayer>& RigBuilder::Layers() { return m_Layers.empty() ? m_found : m_Layers; }

void RigBuilder::EvaluateAfterAnimation() {
    if (!m_built) Build();
    for (auto& layer : Layers()) {
        Rig* rig = layer.m_Rig.Get();
        if (rig == nullptr) continue;
        if (layer.m_Active) rig->Evaluate();
        else rig->Release();
    }
}

void RigBuilder::OnEnable() {
    if (auto* system = GetWorld().GetSystem<AnimationSystem>()) system->Register(*this);
}

void RigBuilder::OnDisable() {
    for (auto& layer : Layers())
        if (Rig* rig = layer.m_Rig.Get()) rig->Release();
    if (auto* system = GetWorld().GetSystem<AnimationSystem>()) system->Unregister(*this);
}

}  // namespace engine
