#pragma once
// Selectable: the base of the interactive widgets. Its visual state follows the pointer (entered,
// pressed), the selection (the last widget pressed) and whether it may be used: its own interactable
// flag, every canvas group above and being active and enabled. Each change runs DoStateTransition
// (tint or sprite swap of the target graphic, applied at once), then raises OnSelectionStateChanged.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"  // Ref fields read through its codec
#include "engine/events/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace engine {

class Graphic;

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
enum class SelectableTransition { None = 0, ColorTint = 1, SpriteSwap = 2 };

struct ColorBlock {
    Color m_NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color m_PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color m_SelectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float m_ColorMultiplier = 1.0f;
    static void Reflect(TypeBuilder<ColorBlock>& t);
    const Color& For(SelectionState state) const;
};

struct SpriteState {
    std::string m_HighlightedSprite;
    std::string m_PressedSprite;
    std::string m_SelectedSprite;
    std::string m_DisabledSprite;
    static void Reflect(TypeBuilder<SpriteState>& t);
    // Normal shows the image's own sprite: empty.
    const std::string& For(SelectionState state) const;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    DORVANE_OBJECT(Selectable, Component)

public:
    static void Reflect(TypeBuilder<Selectable>& t);

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on);
    // The flag, the canvas groups above and being active and enabled.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const { return m_state; }
    bool IsPointerInside() const { return m_pointerInside; }
    bool IsPointerDown() const { return m_pointerDown; }
    bool IsSelected() const;
    void Select();

    Graphic* TargetGraphic() const { return m_TargetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { m_TargetGraphic.Reset(graphic); }
    SelectableTransition Transition() const { return m_Transition; }
    void SetTransition(SelectableTransition t) { m_Transition = t; }
    ColorBlock& Colors() { return m_Colors; }
    SpriteState& Sprites() { return m_SpriteState; }

    // Raised after each state change, with the new state.
    Event<Selectable, SelectionState> OnSelectionStateChanged;

    // Re-evaluates the state (the UI system calls it every frame for canvas-group changes).
    void RefreshState(bool instant = false);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Applies the look of a state; overrides call the base first to keep the tint and sprites.
    virtual void DoStateTransition(SelectionState state, bool instant);
    SelectionState EvaluateState() const;

private:
    bool m_Interactable = true;
    SelectableTransition m_Transition = SelectableTransition::ColorTint;
    Ref<Graphic> m_TargetGraphic;
    ColorBlock m_Colors;
    SpriteState m_SpriteState;

    SelectionState m_state = SelectionState::Normal;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasState = false;
};

}  // namespace engine
