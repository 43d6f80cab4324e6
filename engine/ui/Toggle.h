#pragma once
// Toggle: an on/off selectable flipped by a click. Its graphic (the check mark) is enabled while on. In a
// ToggleGroup at most one toggle is on; unless the group allows switching off, the one that is on stays
// on when clicked.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"  // Ref fields read through its codec
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    DORVANE_OBJECT(Toggle, Selectable)

public:
    static void Reflect(TypeBuilder<Toggle>& t);

    bool IsOn() const { return m_IsOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    UiEvent<bool> OnValueChanged;

    ToggleGroup* Group() const { return m_Group.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* CheckGraphic() const { return m_Graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool m_IsOn = true;
    Ref<ToggleGroup> m_Group;
    Ref<Graphic> m_Graphic;
};

class ToggleGroup : public Component {
    DORVANE_OBJECT(ToggleGroup, Component)

public:
    static void Reflect(TypeBuilder<ToggleGroup>& t);

    bool AllowSwitchOff() const { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool on) { m_AllowSwitchOff = on; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // With switching off not allowed, turns the first toggle on when none is.
    void EnsureValidState();
    void Start() override { EnsureValidState(); }

private:
    bool m_AllowSwitchOff = false;
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine
