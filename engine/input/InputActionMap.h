#pragma once
// A named set of input actions enabled and disabled together (the player's controls, the menu's).
// Maps load from content JSON through the field registry:
//   {"m_Name": "Player", "m_Actions": [
//      {"m_Name": "Fire", "m_Type": "Button", "m_Bindings": [{"m_Path": "<Mouse>/leftButton"}]},
//      {"m_Name": "Move", "m_Type": "Value", "m_Bindings": [{"m_Path": "2DVector", "m_Up": "<Keyboard>/w",
//        "m_Down": "<Keyboard>/s", "m_Left": "<Keyboard>/a", "m_Right": "<Keyboard>/d"}]}]}
// A file may hold one map or {"m_Maps": [...]}. Unknown fields, action types, duplicate action names
// and device paths naming no known control are errors that name the file, map, action and field.
#include "engine/input/InputAction.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct InputActionDesc {
    std::string m_Name;
    InputActionType m_Type = InputActionType::Button;
    std::vector<InputBinding> m_Bindings;
    static void Reflect(TypeBuilder<InputActionDesc>& t);
};

struct InputActionMapDesc {
    std::string m_Name;
    std::vector<InputActionDesc> m_Actions;
    static void Reflect(TypeBuilder<InputActionMapDesc>& t);
};

class InputActionMap {
public:
    explicit InputActionMap(std::string name = {});
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    // Builds a map; the description must be valid (see Validate).
    static std::unique_ptr<InputActionMap> FromDesc(const InputActionMapDesc& desc);
    // Reads and checks one map; throws ContentError naming `file`.
    static std::unique_ptr<InputActionMap> FromJson(const Json& json, const std::string& file);
    // Reads every map of a file (one map or {"m_Maps": [...]}); throws ContentError.
    static std::vector<std::unique_ptr<InputActionMap>> LoadFile(const std::string& path);
    // Checks names and binding paths; throws ContentError with the context's file and path.
    static void Validate(const InputActionMapDesc& desc, LoadContext& ctx);

    const std::string& Name() const { return m_name; }
    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Button);
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return m_actions; }

    void Enable(InputSystem& input);
    void Enable();
    void Disable();
    bool Enabled() const { return m_enabled; }

private:
    std::string m_name;
    std::vector<std::unique_ptr<InputAction>> m_actions;
    bool m_enabled = false;
    InputSystem* m_input = nullptr;
    LifeWatch m_inputLife;
};

}  // namespace engine
