#pragma once
// PlayerInput: a scene object's own action map, described in its content. The map is enabled while
// the component is (disabling the component is how a scene turns the player's controls off). Game code
// finds actions by name and subscribes to their events.
#include "engine/core/Component.h"
#include "engine/input/InputActionMap.h"

#include <memory>

namespace engine {

class PlayerInput : public Component {
    DORVANE_OBJECT(PlayerInput, Component)

public:
    static void Reflect(TypeBuilder<PlayerInput>& t);

    InputActionMap& Actions();
    InputAction* FindAction(std::string_view name) { return Actions().FindAction(name); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    InputActionMapDesc m_Actions;
    std::unique_ptr<InputActionMap> m_map;
};

}  // namespace engine
