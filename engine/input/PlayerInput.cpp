#include "engine/input/PlayerInput.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/LoadContext.h"

namespace engine {

void PlayerInput::Reflect(TypeBuilder<PlayerInput>& t) { t.Field("m_Actions", &PlayerInput::m_Actions); }

InputActionMap& PlayerInput::Actions() {
    if (!m_map) {
        // Bad bindings were reported when the content was read; a map built in code may still be odd,
        // so check here too and keep going without the broken map.
        LoadContext ctx(GetObject().Path(), nullptr);
        try {
            InputActionMap::Validate(m_Actions, ctx);
            m_map = InputActionMap::FromDesc(m_Actions);
        } catch (const ContentError& e) {
            log::Error("{}", e.what());
            m_map = std::make_unique<InputActionMap>(m_Actions.m_Name);
        }
    }
    return *m_map;
}

void PlayerInput::Awake() { Actions(); }

void PlayerInput::OnEnable() {
    if (InputSystem* input = GetWorld().GetSystem<InputSystem>()) Actions().Enable(*input);
}

void PlayerInput::OnDisable() {
    if (m_map) m_map->Disable();
}

}  // namespace engine
