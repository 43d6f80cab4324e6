/*
 * Stores the group settings and works out their combined effect on an object. A setter that really
 * changes something, like enabling or disabling the group, reports it through Changed to the UI
 * system, if there is one. GroupState::Of computes the result afresh by walking up the parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("m_Alpha", &CanvasGroup::m_Alpha);
    t.Field("m_Interactable", &CanvasGroup::m_Interactable);
    t.Field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts);
    t.Field("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
}

void CanvasGroup::Changed() {
    if (UISystem* ui = UISystem::Of(*this)) ui->DrawChanged(GetObject());
}

void CanvasGroup::SetAlpha(float alpha) {
    // Clamped before the comparison, so setting 3 on a group already at 1 counts as no change.
    alpha = math::Clamp01(alpha);
    if (alpha == m_Alpha) return;
    m_Alpha = alpha;
    Changed();
}
void CanvasGroup::SetInteractable(bool on) {
    if (on == m_Interactable) return;
    m_Interactable = on;
    Changed();
}
void CanvasGroup::SetBlocksRaycasts(bool on) {
    if (on == m_BlocksRaycasts) return;
    m_BlocksRaycasts = on;
    Changed();
}
void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (on == m_IgnoreParentGroups) return;
    m_IgnoreParentGroups = on;
    Changed();
}

GroupState GroupState::Of(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        bool stop = false;
        for (const auto& c : o->Components()) {
            // A disabled group is skipped entirely, so its ignore-parents flag does not stop the
            // walk either. The type check makes the static_cast below valid.
            if (!c->IsAlive() || !c->Enabled() || !ui_detail::Is<CanvasGroup>(*c)) continue;
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            state.alpha *= group->Alpha();
            state.interactable = state.interactable && group->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
            // The group that ignores its parents still applies itself, and so do other groups on
            // the same object. Alphas 0.5 and 0.5 give 0.25.
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) break;
    }
    return state;
}

}  // namespace engine
