/*
 * Turns scene and template JSON into live objects inside a World batch, so that a file either
 * loads whole or leaves nothing behind. Commit drives the sequence: its build callback creates and
 * places objects depth first, then pending references are resolved against the collected ids, and
 * last the batch ends. A node naming a template goes to a nested builder that has its own ids but
 * shares the world and the lookups. Errors travel as exceptions up to Commit, which destroys the
 * recorded roots, so Build and BuildScene belong inside its callback.
 */
#include "engine/assets/ObjectBuilder.h"

#include "engine/core/World.h"
#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

ObjectBuilder::ObjectBuilder(World& target, std::string file, AssetLookup findAsset, AddressCheck knowsAddress,
                             TemplateLookup findTemplate)
    : world(target),
      ctx(std::move(file), this),
      assets(std::move(findAsset)),
      addresses(std::move(knowsAddress)),
      templates(std::move(findTemplate)) {}

// Rollback comes before EndBatch on each path that discards the objects, since ending the
// outermost batch is what wakes them. A beforeWake that throws is treated like a failed build.
void ObjectBuilder::Commit(const std::function<void()>& build, const std::function<void()>& beforeWake, bool keep) {
    world.BeginBatch();
    try {
        build();
        ResolveReferences();
        if (beforeWake) beforeWake();
        if (!keep) Rollback();
    } catch (const ContentError&) {
        Rollback();
        world.EndBatch();
        throw;
    } catch (const std::exception& e) {
        // A value the codecs did not expect (the context still points where it was read).
        ContentError error = ctx.Error(std::string("cannot read value: ") + e.what());
        Rollback();
        world.EndBatch();
        throw error;
    }
    world.EndBatch();
}

SceneObject& ObjectBuilder::Build(const Json& node, SceneObject* parent, Scene* scene) {
    if (!node.is_object()) ctx.Fail("expected an object, got " + detail::JsonKind(node));
    if (node.contains("template")) return BuildFromTemplate(node, parent, scene);
    std::string name = "Object";
    if (auto it = node.find("name"); it != node.end()) {
        ctx.PushField("name");
        FieldCodec<std::string>::Read(*it, name, ctx);
        ctx.PopField();
    }
    ctx.PushPath(name);
    auto owned = std::make_unique<SceneObject>(name);
    SceneObject& object = *owned;
    // Recorded before its components and children are read, so Created() lists an object, then its
    // components, then its children.
    created.push_back(&object);

    const Json* components = nullptr;
    const Json* children = nullptr;
    ReadObjectKeys(object, node, components, children);

    // Components join while the object is still detached, so placing it is the one step the world sees.
    if (components)
        for (std::size_t i = 0; i < components->size(); ++i) ReadComponent(object, (*components)[i], i);

    // Only the outermost objects become roots for Rollback; a nested one sits below a root that is
    // already recorded and goes with it.
    const bool top = depth == 0;
    SceneObject& placed = world.Place(std::move(owned), parent, scene);
    if (top) roots.emplace_back(&placed);

    if (children) BuildChildren(*children, placed);
    ctx.PopPath();
    return placed;
}

// depth tells Build whether it was called from outside (0) or for a nested node: a root's child is
// built at 1, a grandchild at 2.
void ObjectBuilder::BuildChildren(const Json& children, SceneObject& parent) {
    ++depth;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Json& child = children[i];
        if (!child.is_object()) {
            ctx.PushField("children[" + std::to_string(i) + "]");
            detail::WrongKind(ctx, "an object", child);
        }
        Build(child, &parent, nullptr);
    }
    --depth;
}

// Commits the template first, then lays the including node over the result. Keys the node omits
// keep the template's values: a template root on layer 3 stays there unless the node has its own
// "layer".
SceneObject& ObjectBuilder::BuildFromTemplate(const Json& node, SceneObject* parent, Scene* scene) {
    ctx.PushField("template");
    const Json& keyValue = node["template"];
    if (!keyValue.is_string() || keyValue.get<std::string>().empty()) ctx.Fail("expected a template key (non-empty string)");
    const std::string key = keyValue.get<std::string>();
    // A builder made without a template lookup ends in the same "no template" failure as an
    // unknown key.
    const ObjectTemplate* source = templates ? templates(key, ctx) : nullptr;
    if (!source) ctx.Fail("no template \"" + key + "\"");
    // Compares files along the current chain, not keys. If A.json includes B.json and B.json names
    // A.json again, the builder for B.json holds including = [A.json] and fails here instead of
    // recursing forever. Two sibling uses of B.json pass, because each inner builder has its own
    // copy of the chain.
    if (source->File() == ctx.File() || std::find(including.begin(), including.end(), source->File()) != including.end())
        ctx.Fail("template \"" + key + "\" includes itself");
    ctx.PopField();

    // Its own builder: the template's ids are its own (it may be included twice), its references
    // resolve inside it, and its batch nests in this one so nothing wakes before the whole file is read.
    ObjectBuilder inner(world, source->File(), assets, addresses, templates);
    inner.including = including;
    inner.including.push_back(ctx.File());
    SceneObject* placed = nullptr;
    // A failure in here is rolled back by the inner builder, then rethrown to the outer Commit,
    // which undoes the rest.
    inner.Commit([&] { placed = &inner.Build(source->Root(), parent, scene); });
    // The inner builder's record of this root dies with it, so from here on this builder must be
    // able to undo the object: as a root of its own at depth 0, otherwise through the parent it
    // was placed under.
    if (depth == 0) roots.emplace_back(placed);

    std::string name = placed->Name();
    if (auto it = node.find("name"); it != node.end()) {
        ctx.PushField("name");
        FieldCodec<std::string>::Read(*it, name, ctx);
        ctx.PopField();
        placed->SetName(name);
    }
    ctx.PushPath(name);
    const Json* components = nullptr;
    const Json* children = nullptr;
    // An "id" on the node lands in this builder's ids, so the surrounding file can refer to the
    // template's root although the template's own ids stay separate.
    ReadObjectKeys(*placed, node, components, children);
    if (components)
        for (std::size_t i = 0; i < components->size(); ++i) ReadComponent(*placed, (*components)[i], i);
    if (children) BuildChildren(*children, *placed);
    ctx.PopPath();
    return *placed;
}

// Handles the keys that plain objects and template nodes share; "name" is skipped because the
// callers have already read it. components and children end up pointing into node, so they are
// valid only as long as it is, and an absent key leaves the caller's nullptr.
void ObjectBuilder::ReadObjectKeys(SceneObject& object, const Json& node, const Json*& components, const Json*& children) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "name" || key == "template" || key == "$comment") continue;
        ctx.PushField(key);
        if (key == "id") {
            if (!value.is_string() || value.get<std::string>().empty()) ctx.Fail("expected a non-empty id string");
            Register(value.get<std::string>(), object);
        } else if (key == "tag") {
            std::string tag;
            FieldCodec<std::string>::Read(value, tag, ctx);
            object.SetTag(tag.empty() ? std::string("Untagged") : tag);
        } else if (key == "layer") {
            int layer = 0;
            FieldCodec<int>::Read(value, layer, ctx);
            if (layer < 0 || layer > 31) ctx.Fail("layer " + std::to_string(layer) + " is outside 0..31");
            object.SetLayer(layer);
        } else if (key == "active") {
            bool active = true;
            FieldCodec<bool>::Read(value, active, ctx);
            object.SetActive(active);  // detached: only the flag changes
        } else if (key == "position") {
            Vec3 position;
            FieldCodec<Vec3>::Read(value, position, ctx);
            object.GetTransform().SetLocalPosition(position);
        } else if (key == "rotation") {
            Quat rotation;
            FieldCodec<Quat>::Read(value, rotation, ctx);
            object.GetTransform().SetLocalRotation(rotation);
        } else if (key == "scale") {
            Vec3 scale;
            FieldCodec<Vec3>::Read(value, scale, ctx);
            object.GetTransform().SetLocalScale(scale);
        } else if (key == "components") {
            if (!value.is_array()) detail::WrongKind(ctx, "an array of components", value);
            components = &value;
        } else if (key == "children") {
            if (!value.is_array()) detail::WrongKind(ctx, "an array of objects", value);
            children = &value;
        } else {
            // A misspelt key such as "postion" stops the load instead of being ignored.
            ctx.Fail("unknown key for a scene object");
        }
        ctx.PopField();
    }
}

// The type is checked before an instance is made: it must be registered, derive from Component and
// be creatable. Keys starting with $ are handled here, the others are left to the type's
// registered fields.
void ObjectBuilder::ReadComponent(SceneObject& object, const Json& node, std::size_t index) {
    ctx.PushField("components[" + std::to_string(index) + "]");
    if (!node.is_object()) detail::WrongKind(ctx, "a component {\"$type\": ...}", node);
    ctx.PushField("$type");
    auto typeIt = node.find("$type");
    if (typeIt == node.end() || !typeIt->is_string()) ctx.Fail("missing: expected a component type name");
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    if (!type) ctx.Fail("unknown type \"" + typeName + "\"");
    if (!type->IsA(TypeOf<Component>())) ctx.Fail("\"" + typeName + "\" is not a component type");
    if (!type->CanCreate()) ctx.Fail("\"" + typeName + "\" cannot be created from content");
    ctx.PopField();
    ctx.PopField();

    ctx.PushPath(typeName);
    std::unique_ptr<Object> made = type->Create();
    auto* component = dynamic_cast<Component*>(made.get());
    if (!component) ctx.Fail("\"" + typeName + "\" did not create a component");
    // Ownership passes from made to a unique_ptr of the component type; without the release both
    // would delete it.
    made.release();
    Component* attached = object.AddComponent(std::unique_ptr<Component>(component));
    created.push_back(attached);

    bool enabled = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        if (!key.starts_with("$") || key == "$type" || key == "$comment") continue;
        ctx.PushField(key);
        if (key == "$id") {
            if (!it->is_string() || it->get<std::string>().empty()) ctx.Fail("expected a non-empty id string");
            Register(it->get<std::string>(), *attached);
        } else if (key == "$enabled") {
            FieldCodec<bool>::Read(*it, enabled, ctx);
        } else {
            ctx.Fail("unknown key for a component");
        }
        ctx.PopField();
    }
    // dynamic_cast to void* yields the start of the most derived object, which can differ from the
    // Component address when a type has several bases.
    type->ReadFields(dynamic_cast<void*>(attached), node, ctx);
    if (!enabled) attached->SetEnabled(false);
    ctx.PopPath();
}

// Keys are checked before the first object is built. A file without "objects" is accepted as an
// empty scene.
void ObjectBuilder::BuildScene(const Json& root, Scene& scene) {
    if (!root.is_object()) ctx.Fail("expected a scene {\"objects\": [...]}, got " + detail::JsonKind(root));
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == "objects" || it.key() == "$comment") continue;
        ctx.PushField(it.key());
        ctx.Fail("unknown key for a scene file");
    }
    auto objects = root.find("objects");
    if (objects == root.end()) return;
    if (!objects->is_array()) {
        ctx.PushField("objects");
        detail::WrongKind(ctx, "an array of objects", *objects);
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const Json& node = (*objects)[i];
        if (!node.is_object()) {
            ctx.PushField("objects[" + std::to_string(i) + "]");
            detail::WrongKind(ctx, "an object", node);
        }
        Build(node, nullptr, &scene);
    }
}

// Objects and components share one id space, so an object "door" and a component "door" in the
// same file collide.
void ObjectBuilder::Register(const std::string& id, Object& object) {
    if (!ids.emplace(id, &object).second) ctx.Fail("duplicate id \"" + id + "\"");
}

// Must run after the whole build, which lets the first object in a file refer to an id declared by
// the last.
void ObjectBuilder::ResolveReferences() {
    ctx.RunFixups();
}

// Destroys the newest root first and skips one whose Ref no longer gives an object. Clearing
// created and ids drops raw pointers that would otherwise dangle.
void ObjectBuilder::Rollback() {
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (SceneObject* o = it->Get()) world.DestroyImmediate(*o);
    roots.clear();
    created.clear();
    ids.clear();
}

// Sees only ids registered with this builder; a nested template keeps its own map.
Object* ObjectBuilder::FindLocal(const std::string& id) {
    auto it = ids.find(id);
    return it == ids.end() ? nullptr : it->second;
}

Object* ObjectBuilder::FindAsset(const std::string& id) { return assets ? assets(id, ctx) : nullptr; }

// Without a check, any address is accepted, whereas a missing asset lookup finds nothing.
bool ObjectBuilder::KnowsAddress(const std::string& keyOrLabel) {
    return addresses ? addresses(keyOrLabel) : true;
}

}  // namespace engine
