#pragma once
// Rig: a group of rig constraints (every RigConstraint on this object and its descendants) with one
// weight, the rig layer's weight. RigBuilder: evaluates its rig layers after the animation pass, in
// order; a layer that is inactive or a rig of weight 0 leaves its bones alone. Build() collects the
// constraints again after the hierarchy changed (the kit rebuilds after swapping weapons).
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Rig : public Component {
    DORVANE_OBJECT(Rig, Component)

public:
    float m_Weight = 1.0f;

    static void Reflect(TypeBuilder<Rig>& t) { t.Field("m_Weight", &Rig::m_Weight); }

    float Weight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = math::Clamp01(weight); }

    void Build();
    void Evaluate();
    void Release();
    const std::vector<Ref<RigConstraint>>& Constraints() const { return m_constraints; }

private:
    std::vector<Ref<RigConstraint>> m_constraints;
    bool m_built = false;
};

struct RigLayer {
    Ref<Rig> m_Rig;
    bool m_Active = true;
    static void Reflect(TypeBuilder<RigLayer>& t) { t.Field("m_Rig", &RigLayer::m_Rig).Field("m_Active", &RigLayer::m_Active); }
};

class RigBuilder : public Component, public IAfterAnimation {
    DORVANE_OBJECT(RigBuilder, Component)

public:
    // Empty: every Rig among this object's descendants, in hierarchy order.
    std::vector<RigLayer> m_Layers;

    static void Reflect(TypeBuilder<RigBuilder>& t) { t.Field("m_Layers", &RigBuilder::m_Layers); }

    void Build();
    std::vector<RigLayer>& Layers();

    void EvaluateAfterAnimation() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<RigLayer> m_found;
    bool m_built = false;
};

}  // namespace engine
