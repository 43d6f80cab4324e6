/*
 * Copies, loads and saves behaviours whose concrete type is known only at run time. Type info
 * creates the object and then transfers its fields, either from another instance or from JSON. In
 * JSON, "$type" selects the class, and saving adds it back so that the list can be read again.
 */
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Clone() const {
    const TypeInfo& type = GetType();
    std::unique_ptr<Object> made = type.Create();
    auto* copy = dynamic_cast<StateMachineBehaviour*>(made.get());
    if (copy == nullptr) return nullptr;
    // Ownership is let go only after the cast succeeded; on failure the first pointer still frees
    // the object.
    made.release();
    type.CopyFields(copy, this);
    return std::unique_ptr<StateMachineBehaviour>(copy);
}

void FieldCodec<BehaviourList>::Read(const Json& v, BehaviourList& out, LoadContext& ctx) {
    out.items.clear();
    if (!v.is_array()) detail::WrongKind(ctx, "an array of behaviours", v);
    for (std::size_t i = 0; i < v.size(); ++i) {
        ctx.PushField("[" + std::to_string(i) + "]");
        const Json& item = v[i];
        if (!item.is_object() || !item.contains("$type") || !item["$type"].is_string())
            ctx.Fail("a behaviour is an object with a \"$type\" name");
        std::string typeName = item["$type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        // The checks rely on Fail not returning, since the type is dereferenced right after this
        // one.
        if (type == nullptr) ctx.Fail("unknown behaviour type \"" + typeName + "\"");
        if (!type->IsA(TypeOf<StateMachineBehaviour>())) ctx.Fail("\"" + typeName + "\" is not a state machine behaviour");
        if (!type->CanCreate()) ctx.Fail("behaviour type \"" + typeName + "\" cannot be created");
        std::unique_ptr<Object> made = type->Create();
        // The static cast is valid because of the IsA check above.
        auto* behaviour = static_cast<StateMachineBehaviour*>(made.release());
        std::shared_ptr<StateMachineBehaviour> shared(behaviour);
        type->ReadFields(behaviour, item, ctx);
        out.items.push_back(std::move(shared));
        ctx.PopField();
    }
}

Json FieldCodec<BehaviourList>::Write(const BehaviourList& list) {
    Json out = Json::array();
    for (const auto& b : list.items) {
        // Null entries are skipped, so the saved array can be shorter than the list.
        if (!b) continue;
        Json item = b->GetType().WriteFields(b.get());
        item["$type"] = b->GetType().Name();
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace engine
