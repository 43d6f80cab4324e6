#pragma once
// CanvasGroup: alpha, interactable and blocks-raycasts for everything below it. Nested groups combine:
// alpha multiplies, the flags must all be on, until a group that ignores its parents.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
    DORVANE_OBJECT(CanvasGroup, Component)

public:
    static void Reflect(TypeBuilder<CanvasGroup>& t);

    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool on);
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool on);

    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    // What is drawn and hit below the group changed (widget states follow).
    void Changed();

    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

// The combined effect of every enabled group on and above an object.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Folds in the enabled groups of one object (the walk goes from the object up).
    static GroupState Of(const SceneObject& object);
};

}  // namespace engine
