#pragma once
// On each aimable character: once the player has reached its room, selecting it draws its renderers on
// the outline layer (outlined in m_SelectionColor) until deselected; death turns it off for good.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/ISelectable.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace Dorvane {

class SelectionOutline final : public engine::Component, public ISelectable {
    DORVANE_OBJECT(SelectionOutline, engine::Component)

public:
    static constexpr int OUTLINE_LAYER = 20;
    // The debug console's outline switch: off, nothing is ever outlined.
    static bool EnableHullOutline;

    engine::Color m_SelectionColor{1.0f, 0.25f, 0.2f, 1.0f};
    bool m_DisableOnDeath = true;

    static void Reflect(engine::TypeBuilder<SelectionOutline>& t);

    void Awake() override;
    void Start() override;

    engine::Color SelectionColor() const override { return m_SelectionColor; }
    void OnSelect() override;
    void OnDeselect() override;
    void EnableOutline() { _isEnabled = true; }
    void DisableOutline();
    void UpdateOutlineColor();

    bool IsOutlineEnabled() const { return _isEnabled; }
    bool IsSelected() const;

private:
    void CollectRenderers();
    void SetLayer(int layer);

    int _originalLayer = 0;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    bool _isEnabled = false;
};

}  // namespace Dorvane
