#pragma once
// Builds scene objects from content JSON through the field registry; no type has a loader of its own.
//
// An object is {"id", "name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
// "components": [{"$type", "$id", "$enabled", ...m_ fields}], "children": [...]}; a scene file is
// {"objects": [...]}. The builder works inside an open World batch (Commit opens it): objects are created
// in file order, references are resolved once every object exists, and only then does the batch end and
// Awake run in file order. A failure destroys what was placed before any hook has run.
//
// An object may name a template ({"template": "Scope_Red", "name": "Scope", "position": [...]}): it is
// built from that template, inside the same batch, with the template's own ids and references; the
// node's object keys then override the template root's, and its components and children are added.
#include "engine/assets/AssetReference.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeInfo.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene;
class SceneObject;
class World;

class ObjectBuilder final : public ReferenceResolver, public AddressResolver {
public:
    // A data asset by id, loading it if needed; nullptr when no such asset exists. May fail through ctx.
    using AssetLookup = std::function<Object*(const std::string& id, LoadContext& ctx)>;
    using AddressCheck = std::function<bool(const std::string& keyOrLabel)>;
    // A template by key, for objects that name one; nullptr when the key names no template. May fail
    // through ctx.
    using TemplateLookup = std::function<const ObjectTemplate*(const std::string& key, LoadContext& ctx)>;

    ObjectBuilder(World& target, std::string file, AssetLookup findAsset = {}, AddressCheck knowsAddress = {},
                  TemplateLookup findTemplate = {});
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    // Opens a batch, runs `build` (Build/BuildScene calls), resolves references, runs `beforeWake` and
    // ends the batch. On a ContentError everything placed is destroyed and the error is rethrown. With
    // `keep` false the objects are destroyed anyway before the batch ends: a dry run that checks content
    // without running a hook (`beforeWake` then inspects the objects, references resolved, before they go).
    void Commit(const std::function<void()>& build, const std::function<void()>& beforeWake = {}, bool keep = true);

    // One object and its children, under `parent` or at the root of `scene`.
    SceneObject& Build(const Json& node, SceneObject* parent, Scene* scene);
    // A scene file's objects, at the root of `scene`.
    void BuildScene(const Json& root, Scene& scene);

    // Objects and components created so far, in creation order.
    const std::vector<Object*>& Created() const { return created; }
    const std::vector<Ref<SceneObject>>& Roots() const { return roots; }

    LoadContext& Context() { return ctx; }

    // ReferenceResolver / AddressResolver
    Object* FindLocal(const std::string& id) override;
    Object* FindAsset(const std::string& id) override;
    bool KnowsAddress(const std::string& keyOrLabel) override;

private:
    void Register(const std::string& id, Object& object);
    // Reads the object keys of `node` onto `object`; components and children are returned for later.
    void ReadObjectKeys(SceneObject& object, const Json& node, const Json*& components, const Json*& children);
    SceneObject& BuildFromTemplate(const Json& node, SceneObject* parent, Scene* scene);
    void BuildChildren(const Json& children, SceneObject& parent);
    void ReadComponent(SceneObject& object, const Json& node, std::size_t index);
    void ResolveReferences();
    void Rollback();

    World& world;
    LoadContext ctx;
    AssetLookup assets;
    AddressCheck addresses;
    TemplateLookup templates;
    std::vector<std::string> including;  // template files this one is being built inside, outermost first
    std::unordered_map<std::string, Object*> ids;
    std::vector<Object*> created;
    std::vector<Ref<SceneObject>> roots;
    int depth = 0;
};

}  // namespace engine
