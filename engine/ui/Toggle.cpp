/*
 * Keeps a toggle's on state, its check graphic and its group in step. Clicks and the public
 * setters end in Toggle::Set, which changes the state, has the group turn the others off, then
 * updates the graphic and invokes the event. The group writes m_IsOn of the other toggles directly
 * instead of going through Set, so turning them off neither recurses nor meets the switch-off
 * check. Membership follows OnEnable and OnDisable.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field("m_IsOn", &Toggle::m_IsOn);
    t.Field("m_Group", &Toggle::m_Group);
    t.Field("m_Graphic", &Toggle::m_Graphic);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group before m_Group is overwritten, since afterwards nothing here would lead
    // back to it.
    if (ToggleGroup* old = m_Group.Get()) old->Unregister(*this);
    m_Group.Reset(group);
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        if (m_IsOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    m_Graphic.Reset(graphic);
    UpdateGraphic();
}

void Toggle::Set(bool on, bool notify) {
    if (m_IsOn == on) return;
    ToggleGroup* group = m_Group.Get();
    const bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    if (grouped && m_IsOn && !group->AllowSwitchOff()) {
        // Only the last toggle on may not switch off: with another one on, this one may go.
        bool othersOn = false;
        for (Toggle* t : group->ActiveToggles()) othersOn = othersOn || t != this;
        if (!othersOn) return;
    }
    // The state is stored before the group is told, so listeners of the toggles being turned off
    // already see this one on. Its own event comes last, when the others are off.
    m_IsOn = on;
    if (grouped && on) group->NotifyToggleOn(*this, notify);
    UpdateGraphic();
    if (notify) OnValueChanged.Invoke(m_IsOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = m_Graphic.Get()) g->SetEnabled(m_IsOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_IsOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = m_Group.Get()) {
        group->Register(*this);
        if (m_IsOn && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this, false);
    }
    UpdateGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = m_Group.Get()) group->Unregister(*this);
    Selectable::OnDisable();
}

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) { t.Field("m_AllowSwitchOff", &ToggleGroup::m_AllowSwitchOff); }

void ToggleGroup::Register(Toggle& toggle) {
    for (const auto& t : m_toggles)
        if (t.Get() == &toggle) return;
    m_toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(m_toggles, [&toggle](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : m_toggles)
        if (Toggle* toggle = t.Get(); toggle && toggle->IsOn()) out.push_back(toggle);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Walks a copy because listeners run inside the loop and may register or unregister toggles,
    // which would invalidate iterators into m_toggles.
    for (const auto& t : std::vector<Ref<Toggle>>(m_toggles)) {
        Toggle* other = t.Get();
        if (!other || other == &toggle || !other->IsOn()) continue;
        other->m_IsOn = false;
        other->UpdateGraphic();
        if (notify) other->OnValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (const auto& t : std::vector<Ref<Toggle>>(m_toggles)) {
        Toggle* toggle = t.Get();
        if (!toggle || !toggle->IsOn()) continue;
        toggle->m_IsOn = false;
        toggle->UpdateGraphic();
        if (notify) toggle->OnValueChanged.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    if (m_AllowSwitchOff || AnyTogglesOn()) return;
    for (const auto& t : m_toggles)
        if (Toggle* toggle = t.Get()) {
            // SetIsOn runs listeners that may change m_toggles, so the loop must not continue
            // after it.
            toggle->SetIsOn(true);
            return;
        }
}

}  // namespace engine
