// Templates, instances and what handles hold.
#include "engine/assets/AssetSystem.h"
#include "engine/assets/AssetSystemInternal.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/core/ObjectClone.h"
#include "engine/core/World.h"
#include "engine/reflect/ReportedContentErrors.h"

namespace engine {

// Reads and parses on every call; the two callers do the caching. The root must be a JSON object,
// so an array or a string is reported against the file.
std::unique_ptr<ObjectTemplate> AssetSystem::ReadTemplate(const Address& address) const {
    Json root = ReadJsonFile(address.path, address.display);
    if (!root.is_object()) throw ContentError(address.display, "", "", "expected an object template, got " + detail::JsonKind(root));
    return std::make_unique<ObjectTemplate>(address.key, address.display, std::move(root));
}

// Adds one holder, reading the file for the first. A failed read throws before the entry is made,
// so no count is left behind. Every call needs one matching DropTemplate.
ObjectTemplate& AssetSystem::AcquireTemplate(const Address& address) {
    auto it = templates.find(address.display);
    if (it == templates.end()) it = templates.emplace(address.display, HeldTemplate{ReadTemplate(address), 0}).first;
    ++it->second.holders;
    return *it->second.asset;
}

void AssetSystem::DropTemplate(const std::string& display) {
    auto it = templates.find(display);
    if (it == templates.end()) return;
    if (--it->second.holders <= 0) templates.erase(it);  // the last holder gives the memory back
}

// Takes one hold and notes it in `held`, which is what DropHoldings later undoes. The note is made
// only after the load succeeded, so a throw leaves `held` with just the holds really taken.
// Templates are counted by display name and assets by key.
Object& AssetSystem::Acquire(const Address& address, Holdings& held) {
    switch (address.kind) {
        case ContentKind::Template: {
            ObjectTemplate& t = AcquireTemplate(address);
            held.templates.push_back(address.display);
            return t;
        }
        case ContentKind::Asset: {
            DataAsset* asset = nullptr;
            if (auto it = assets.find(address.key); it != assets.end()) asset = it->second.asset.get();
            else asset = &LoadAssetFile(address.path, address.display, address.key);
            ++assets[address.key].holders;
            held.assets.push_back(address.key);
            return *asset;
        }
        case ContentKind::Scene: break;
    }
    throw ContentError(address.display, "", "", "\"" + address.key + "\" is a scene: load it with LoadSceneAsync");
}

// Templates and assets end differently: a template is erased with its last holder, while an
// asset's count falls to zero and its entry stays. The lists are cleared so that a second call on
// the same holdings cannot lower a count twice.
void AssetSystem::DropHoldings(Holdings& held) {
    for (const std::string& display : held.templates) DropTemplate(display);
    for (const std::string& id : held.assets)
        if (auto it = assets.find(id); it != assets.end() && it->second.holders > 0) --it->second.holders;
    held.templates.clear();
    held.assets.clear();
}

// Zero covers a key that does not resolve, content not loaded and an asset that is loaded but has
// no holder.
int AssetSystem::ReferenceCount(const std::string& key) const {
    std::string error;
    auto address = Resolve(key, error);
    if (!address) return 0;
    if (address->kind == ContentKind::Template) {
        auto it = templates.find(address->display);
        return it == templates.end() ? 0 : it->second.holders;
    }
    auto it = assets.find(address->key);
    return it == assets.end() ? 0 : it->second.holders;
}

// Looks at held templates only; one that is merely in the `parsedTemplates` cache does not count
// as loaded.
bool AssetSystem::IsTemplateLoaded(const std::string& key) const {
    std::string error;
    auto address = Resolve(key, error);
    return address && templates.find(address->display) != templates.end();
}

// ---------------------------------------------------------------- building

SceneObject& AssetSystem::Build(const Json& root, const std::string& file, const Placement& placement) {
    // Checked before the builder makes anything, so a dead parent leaves no half-built objects.
    if (placement.parent && (!placement.parent->IsAlive() || placement.parent->DestroyRequested()))
        throw ContentError(file, "", "", "the parent to create it under has been destroyed");
    // The three callbacks tie the builder to this system: finding a referenced asset, checking
    // that an address exists and finding a nested template.
    ObjectBuilder builder(
        world, file, [this](const std::string& id, LoadContext& ctx) { return AssetForReference(id, ctx); },
        [this](const std::string& key) { return KnowsAddress(key); },
        [this](const std::string& key, LoadContext& ctx) { return TemplateForNesting(key, ctx); });
    SceneObject* result = nullptr;
    builder.Commit([&] {
        result = &builder.Build(root, placement.parent, placement.scene);
        // An unset position or rotation keeps what the template wrote. The override comes after
        // the root is built, or the template's own values would replace it.
        if (placement.position) result->GetTransform().SetPosition(*placement.position);
        if (placement.rotation) result->GetTransform().SetRotation(*placement.rotation);
    });
    return *result;
}

// Spawns by key without taking a hold, so the template's reference count does not change. Failures
// are thrown; the Instantiate overloads turn them into a log entry and null.
SceneObject& AssetSystem::InstantiateChecked(const std::string& templateKey, const Placement& placement) {
    std::string error;
    auto address = Resolve(templateKey, error);
    if (!address) throw ContentError("", templateKey, "", error);
    if (address->kind != ContentKind::Template)
        throw ContentError(address->display, "", "", "\"" + templateKey + "\" is a " + std::string(ContentKindName(address->kind)) +
                                                         ", not an object template");
    // A held template is used as it was read, even if its file has changed since. Only the unheld
    // path below compares the file's stamp.
    if (auto it = templates.find(address->display); it != templates.end())
        return InstantiateChecked(*it->second.asset, placement);
    return InstantiateChecked(ParsedTemplate(*address), placement);
}

// Same lookup order as a spawn by key, but errors go through `ctx`, which ties them to the content
// being loaded. The pointer is borrowed from one of the two template maps, and no holder is
// counted.
const ObjectTemplate* AssetSystem::TemplateForNesting(const std::string& key, LoadContext& ctx) {
    std::string error;
    auto address = Resolve(key, error);
    if (!address) ctx.Fail(error);
    if (address->kind != ContentKind::Template)
        ctx.Fail("\"" + key + "\" is a " + std::string(ContentKindName(address->kind)) + ", not an object template");
    if (auto it = templates.find(address->display); it != templates.end()) return it->second.asset.get();
    return &ParsedTemplate(*address);
}

const ObjectTemplate& AssetSystem::ParsedTemplate(const Address& address) {
    // A spawn by key of a template nobody holds (impacts, casings) must not read and parse its file
    // each time; the file's stamp still tells a rewritten file (tools, tests) from the one read.
    std::error_code ec;
    // The error-code overloads do not throw. If the stamp cannot be read the cache is passed over,
    // and ReadTemplate gets to report the real problem.
    const auto written = std::filesystem::last_write_time(address.path, ec);
    const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(address.path, ec);
    auto it = parsedTemplates.find(address.display);
    // Time and size must both match. A file rewritten within the clock's resolution but grown from
    // 900 to 950 bytes is still read again.
    if (!ec && it != parsedTemplates.end() && it->second.written == written && it->second.size == size) return *it->second.asset;
    auto parsed = ReadTemplate(address);  // throws the file's own error when it cannot be read
    // The entry is touched only after parsing succeeded, so a broken rewrite leaves the earlier
    // parse in place. Replacing an entry destroys the old template, so the returned reference must
    // not be kept across later calls.
    ParsedFile& entry = parsedTemplates[address.display];
    entry = ParsedFile{std::move(parsed), ec ? std::filesystem::file_time_type{} : written, ec ? 0 : size};
    return *entry.asset;
}

SceneObject& AssetSystem::InstantiateChecked(const ObjectTemplate& source, const Placement& placement) {
    return Build(source.Root(), source.File(), placement);
}

// Copies a live object tree rather than building from a file, so later changes to the original's
// template play no part. Placement is applied through the callback that CloneObjectTree hands the
// clone to.
SceneObject& AssetSystem::InstantiateChecked(const SceneObject& original, const Placement& placement) {
    if (!original.IsAlive()) throw ContentError("", original.Path(), "", "cannot clone a destroyed object");
    if (placement.parent && (!placement.parent->IsAlive() || placement.parent->DestroyRequested()))
        throw ContentError("clone of " + original.Path(), "", "", "the parent to create it under has been destroyed");
    return CloneObjectTree(world, original, placement.parent, placement.scene, [&](SceneObject& clone) {
        if (placement.position) clone.GetTransform().SetPosition(*placement.position);
        if (placement.rotation) clone.GetTransform().SetRotation(*placement.rotation);
    });
}

namespace {
// Turns a thrown ContentError into a report and a null result. Other exception types pass through
// to the caller.
template <typename F>
SceneObject* Logged(F&& make) {
    try {
        return &make();
    } catch (const ContentError& e) {
        ReportContentError(e);
        return nullptr;
    }
}
}  // namespace

// Null means the spawn failed and was reported. Objects made by the Instantiate overloads have no
// entry in `holdings`, so ReleaseInstance refuses them; they are destroyed through the world.
SceneObject* AssetSystem::Instantiate(const std::string& templateKey, SceneObject* parent) {
    return Logged([&]() -> SceneObject& { return InstantiateChecked(templateKey, Placement{parent, {}, {}, nullptr}); });
}

SceneObject* AssetSystem::Instantiate(const std::string& templateKey, const Vec3& position, const Quat& rotation,
                                      SceneObject* parent) {
    return Logged([&]() -> SceneObject& { return InstantiateChecked(templateKey, Placement{parent, position, rotation, nullptr}); });
}

// The source is borrowed for the call and gains no holder.
SceneObject* AssetSystem::Instantiate(const ObjectTemplate& source, const Placement& placement) {
    return Logged([&]() -> SceneObject& { return InstantiateChecked(source, placement); });
}

SceneObject* AssetSystem::Instantiate(const SceneObject& original, SceneObject* parent) {
    return Logged([&]() -> SceneObject& { return InstantiateChecked(original, Placement{parent, {}, {}, nullptr}); });
}

SceneObject* AssetSystem::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                      SceneObject* parent) {
    return Logged([&]() -> SceneObject& { return InstantiateChecked(original, Placement{parent, position, rotation, nullptr}); });
}

// ---------------------------------------------------------------- releasing

bool AssetSystem::Release(const AsyncOperationHandleBase& handle) {
    // Handles share one state, so releasing through one copy makes every later release through
    // another copy a refused one.
    const auto& state = handle.state;
    if (!state) {
        log::Warning("release refused: the handle is empty");
        return false;
    }
    if (state->released) {
        log::Warning("release refused: operation {} was already released", state->id);
        return false;
    }
    state->released = true;
    // Still queued: there are no holdings to give back yet. The state is finished here as failed,
    // and its listeners are dropped so that no completion handler runs for a cancelled operation.
    if (!state->done) {
        // Cancelled: the pending operation sees the flag and drops itself.
        state->done = true;
        state->status = AsyncStatus::Failed;
        state->error = "released before it completed";
        state->DropListeners();
        return true;
    }
    if (auto it = holdings.find(state->id); it != holdings.end()) {
        // Moved out and erased first, so the map no longer lists this operation while the instance
        // is destroyed.
        Holdings held = std::move(it->second);
        holdings.erase(it);
        // The instance goes before the template it was built from. Get() gives null if it was
        // already destroyed some other way, and then only the template is given back.
        if (held.isInstance)
            if (SceneObject* instance = held.instance.Get()) world.Destroy(*instance);
        DropHoldings(held);
    }
    state->results.clear();
    return true;
}

// Finds the operation by its instance, with a linear search over the holdings. It does what
// Release does for a caller who kept the object and not the handle.
bool AssetSystem::ReleaseInstance(SceneObject* instance) {
    if (instance)
        for (auto it = holdings.begin(); it != holdings.end(); ++it) {
            Holdings& held = it->second;
            if (!held.isInstance || held.instance.Get() != instance) continue;
            // The state is held weakly, so it may be gone if nobody kept a handle. If it lives,
            // marking it released makes a later Release on that handle a refusal instead of a
            // second drop.
            if (auto state = held.state.lock()) {
                state->released = true;
                state->results.clear();
            }
            Holdings taken = std::move(held);
            holdings.erase(it);
            world.Destroy(*instance);
            DropHoldings(taken);
            return true;
        }
    log::Warning("release refused: {} is not an instance made by InstantiateAsync, or was already released",
                 instance && instance->IsAlive() ? instance->Path() : std::string("the object"));
    return false;
}

// Runs first in each BeforeFrame, so a template lost with its instance is given back by the next
// frame. The state is marked released just as in ReleaseInstance.
void AssetSystem::PruneDeadInstances() {
    // An instance destroyed some other way (its scene unloaded, a Destroy call) gives its template back.
    for (auto it = holdings.begin(); it != holdings.end();) {
        Holdings& held = it->second;
        if (held.isInstance && !held.instance) {
            if (auto state = held.state.lock()) {
                state->released = true;
                state->results.clear();
            }
            DropHoldings(held);
            // erase returns the next entry, so the loop must not advance again on this path.
            it = holdings.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
