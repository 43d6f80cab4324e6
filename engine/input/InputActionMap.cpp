/*
 * Builds maps of input actions from JSON and switches the actions of a map on and off together.
 * Loading parses the file, fills a description through the field registry, validates it and only
 * then creates the actions, so FromDesc can rely on checked input. A map remembers the input
 * system it was enabled with, along with a life watch, so that actions added later can join it.
 */
#include "engine/input/InputActionMap.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/LoadContext.h"

#include <fstream>
#include <set>

namespace engine {

void InputActionDesc::Reflect(TypeBuilder<InputActionDesc>& t) {
    t.Field("m_Name", &InputActionDesc::m_Name);
    t.Field("m_Type", &InputActionDesc::m_Type);
    t.Field("m_Bindings", &InputActionDesc::m_Bindings);
}

void InputActionMapDesc::Reflect(TypeBuilder<InputActionMapDesc>& t) {
    t.Field("m_Name", &InputActionMapDesc::m_Name);
    t.Field("m_Actions", &InputActionMapDesc::m_Actions);
}

InputActionMap::InputActionMap(std::string name) : m_name(std::move(name)) {}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type) {
    m_actions.push_back(std::make_unique<InputAction>(std::move(name), type));
    m_actions.back()->m_map = this;
    // An action added to an enabled map is enabled at once, provided the input system still lives.
    // Bindings may follow later, since the action goes through its current list on every update.
    if (m_enabled && m_input && m_inputLife.Alive()) m_actions.back()->Enable(*m_input);
    return *m_actions.back();
}

// The first match wins. AddAction does not check for duplicates; only Validate does. The map keeps
// ownership of the returned action.
InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& a : m_actions)
        if (a->Name() == name) return a.get();
    return nullptr;
}

void InputActionMap::Enable(InputSystem& input) {
    m_enabled = true;
    m_input = &input;
    m_inputLife = input.Watch();
    for (const auto& a : m_actions) a->Enable(input);
}

void InputActionMap::Enable() {
    World* world = World::CurrentOrNull();
    // Without a current world or an input system in it, the map stays as it was and m_enabled is
    // not set.
    if (InputSystem* input = world ? world->GetSystem<InputSystem>() : nullptr) Enable(*input);
}

void InputActionMap::Disable() {
    m_enabled = false;
    for (const auto& a : m_actions) a->Disable();
}

std::unique_ptr<InputActionMap> InputActionMap::FromDesc(const InputActionMapDesc& desc) {
    auto map = std::make_unique<InputActionMap>(desc.m_Name);
    for (const InputActionDesc& a : desc.m_Actions) {
        InputAction& action = map->AddAction(a.m_Name, a.m_Type);
        for (const InputBinding& b : a.m_Bindings) action.AddBinding(b);
    }
    return map;
}

namespace {
void CheckPath(const std::string& path, const char* field, LoadContext& ctx, bool required) {
    if (path.empty()) {
        // Composite parts are optional because an empty part reads as zero; a plain binding has to
        // name a control.
        if (!required) return;
        ctx.PushField(field);
        ctx.Fail("a binding needs a control path");
    }
    // A path without a bracketed device counts as a virtual control and passes, so only device
    // paths can be refused here. The field is pushed just before failing, which leaves the context
    // unchanged when the check succeeds.
    if (!InputSystem::IsKnownDeviceControl(ControlPath::Parse(path))) {
        ctx.PushField(field);
        ctx.Fail("\"" + path + "\" names no known control");
    }
}
}  // namespace

void InputActionMap::Validate(const InputActionMapDesc& desc, LoadContext& ctx) {
    ctx.PushPath(desc.m_Name.empty() ? std::string("<map>") : desc.m_Name);
    std::set<std::string> names;
    for (std::size_t i = 0; i < desc.m_Actions.size(); ++i) {
        const InputActionDesc& action = desc.m_Actions[i];
        ctx.PushPath(action.m_Name.empty() ? "action " + std::to_string(i) : action.m_Name);
        if (action.m_Name.empty()) {
            ctx.PushField("m_Name");
            ctx.Fail("an action needs a name");
        }
        // The second member of insert's result is false when the name is already in the set.
        if (!names.insert(action.m_Name).second) {
            ctx.PushField("m_Name");
            ctx.Fail("a second action named \"" + action.m_Name + "\"");
        }
        for (std::size_t b = 0; b < action.m_Bindings.size(); ++b) {
            const InputBinding& binding = action.m_Bindings[b];
            ctx.PushField("m_Bindings[" + std::to_string(b) + "]");
            if (binding.m_Path == "2DVector") {
                for (auto [part, field] : {std::pair{&binding.m_Up, "m_Up"}, {&binding.m_Down, "m_Down"},
                                           {&binding.m_Left, "m_Left"}, {&binding.m_Right, "m_Right"}})
                    CheckPath(*part, field, ctx, false);
            } else if (binding.m_Path == "1DAxis") {
                CheckPath(binding.m_Negative, "m_Negative", ctx, false);
                CheckPath(binding.m_Positive, "m_Positive", ctx, false);
            } else {
                CheckPath(binding.m_Path, "m_Path", ctx, true);
            }
            ctx.PopField();
        }
        ctx.PopPath();
    }
    ctx.PopPath();
}

std::unique_ptr<InputActionMap> InputActionMap::FromJson(const Json& json, const std::string& file) {
    LoadContext ctx(file, nullptr);
    InputActionMapDesc desc;
    TypeOf<InputActionMapDesc>().ReadFields(&desc, json, ctx);
    Validate(desc, ctx);
    return FromDesc(desc);
}

std::vector<std::unique_ptr<InputActionMap>> InputActionMap::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ContentError(path, "", "", "cannot open the file");
    // With exceptions turned off the parser returns a discarded value on bad syntax, which becomes
    // a ContentError naming the file.
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) throw ContentError(path, "", "", "not valid JSON");
    std::vector<std::unique_ptr<InputActionMap>> maps;
    if (json.is_object() && json.contains("m_Maps")) {
        const Json& list = json["m_Maps"];
        if (!list.is_array()) throw ContentError(path, "", "m_Maps", "expected an array of maps");
        // The first bad map throws out of the loop, and the vector frees the maps built before it,
        // so a caller gets the whole file or nothing.
        for (const Json& m : list) maps.push_back(FromJson(m, path));
    } else {
        maps.push_back(FromJson(json, path));
    }
    return maps;
}

}  // namespace engine
