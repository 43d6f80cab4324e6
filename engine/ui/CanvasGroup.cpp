#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("m_Alpha", &CanvasGroup::m_Alpha);
    t.Field("m_Interactable", &CanvasGroup::m_Interactable);
    t.Field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts);
    t.Field("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
}

GroupState GroupState::Of(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        bool stop = false;
        for (const auto& c : o->Components()) {
            if (!c->IsAlive() || !c->Enabled() || !ui_detail::Is<CanvasGroup>(*c)) continue;
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            state.alpha *= group->Alpha();
            state.interactable = state.interactable && group->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) break;
    }
    return state;
}

}  // namespace engine
