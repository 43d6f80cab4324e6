/*
 * Copies the set-up of one authored character onto another by editing the destination's JSON. The
 * constructor indexes the ids of both files; MatchAll then runs the matching steps, which pair
 * objects by bone, component type or name and pass each component to CopyComponentOnto. That
 * method goes through the registered fields and treats plain values and references differently,
 * with RemapValue and DestinationId turning source ids into destination ids. Paths are relative to
 * each character's root, with the empty path for the root itself. They, not pointers, are carried
 * across steps that add objects.
 */
#include "tools/CopyAiCharacter.h"

#include "engine/anim/HumanoidBones.h"
#include "engine/reflect/Reflect.h"

namespace Dorvane::Tools {
namespace {

std::string LastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "Senses/Hear" gives "Senses", and a direct child of the root gives the empty path, which is the
// root.
std::string ParentPath(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// An empty side adds no slash, so the root's empty path works as parent and as child.
std::string Join(const std::string& parent, const std::string& child) {
    if (parent.empty()) return child;
    if (child.empty()) return parent;
    return parent + "/" + child;
}

// The added slash keeps "Arm2" from counting as under "Arm". An empty ancestor is the root, which
// holds everything.
bool IsUnder(const std::string& path, const std::string& ancestor) {
    return ancestor.empty() || path == ancestor || path.starts_with(ancestor + "/");
}

// An absent key, null and an empty string all count as unset.
bool IsEmptyReference(const OrderedJson* value) {
    return !value || value->is_null() || (value->is_string() && value->get<std::string>().empty());
}

const OrderedJson* Member(const OrderedJson& object, const std::string& key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An unregistered name on either side gives false, so a component of unknown type matches no base.
bool IsA(const std::string& typeName, const char* baseName) {
    const engine::TypeInfo* type = FindRegisteredType(typeName);
    const engine::TypeInfo* base = FindRegisteredType(baseName);
    return type && base && type->IsA(*base);
}

// The registered type behind "engine::Ref<Dorvane::Characters::DamageReceiver>" and the like.
const engine::TypeInfo* ReferencedType(const std::string& demangled, std::string_view prefix) {
    if (!demangled.starts_with(prefix)) return nullptr;
    std::string inner = demangled.substr(prefix.size());
    // For a vector the text goes on after the element type. "Dorvane::Characters::DamageReceiver>,
    // ..." is cut at the first ">" and then reduced to "DamageReceiver", the name to look up.
    inner = inner.substr(0, inner.find_first_of(">,"));
    const auto colons = inner.rfind("::");
    return FindRegisteredType(colons == std::string::npos ? inner : inner.substr(colons + 2));
}

}  // namespace

// Both indexes are built before anything is copied. The source index tells where an id lives and
// whether that is inside the character; the destination set tells which ids are taken. The
// destination root is held by pointer, so its node must not move while this object is in use.
CopyAiCharacter::CopyAiCharacter(AuthoredFile& source, AuthoredFile::Node sourceRootNode, AuthoredFile& destination,
                                 AuthoredFile::Node destinationRootNode, std::ostream& logTo)
    : sourceFile(source), destinationFile(destination), sourceRoot(*sourceRootNode.json), sourceRootPath(sourceRootNode.path),
      destinationRoot(destinationRootNode.json), destinationRootPath(destinationRootNode.path), sameFile(&source == &destination),
      log(logTo) {
    for (const auto& node : source.Nodes()) {
        // Inside means being the root node or having it among the ancestors, compared by address
        // because names can repeat.
        bool inside = node.json == sourceRootNode.json;
        for (const OrderedJson* up : node.chain) inside = inside || up == sourceRootNode.json;
        // The path is cut relative to the root: with the root at "Scene/Enemy", "Scene/Enemy/Hips"
        // becomes "Hips". The root itself and objects outside get an empty path, and only the
        // inside flag tells them apart.
        IdTarget target{inside, inside && node.path != sourceRootPath ? node.path.substr(sourceRootPath.size() + 1) : std::string(), {}};
        if (auto id = node.json->find("id"); id != node.json->end() && id->is_string()) sourceIds[id->get<std::string>()] = target;
        if (auto components = node.json->find("components"); components != node.json->end() && components->is_array())
            for (const auto& component : *components)
                if (component.is_object() && component.contains("$id") && component["$id"].is_string()) {
                    IdTarget ofComponent = target;
                    // The type marks the id as a component's, which DestinationId needs to choose
                    // between "$id" on a component and "id" on an object.
                    ofComponent.componentType = component.value("$type", std::string());
                    sourceIds[component["$id"].get<std::string>()] = ofComponent;
                }
    }
    // The whole file is gathered, not just the character, because a new id must not clash with one
    // anywhere in it.
    for (const auto& node : destination.Nodes()) {
        if (auto id = node.json->find("id"); id != node.json->end() && id->is_string()) destinationIds.insert(id->get<std::string>());
        if (auto components = node.json->find("components"); components != node.json->end() && components->is_array())
            for (const auto& component : *components)
                if (component.is_object() && component.contains("$id") && component["$id"].is_string())
                    destinationIds.insert(component["$id"].get<std::string>());
    }
    destinationRootId = destinationRoot->value("id", std::string());
    // The root's id, or its name if it has none, becomes the prefix of ids made later.
    if (destinationRootId.empty()) destinationRootId = destination.NameOf(*destinationRoot);
}

// ---- the operations ----

void CopyAiCharacter::MatchAll() {
    // The source is only read (a snapshot), so its own active state is what it was before.
    MatchCurrentObject();
    MatchDamageReceiver();
    // The destination decides this, not the source: without a Bandit on its root, the triggers,
    // armour and gun are left as they are.
    if (HasComponent(*destinationRoot, "Bandit")) {
        MatchAlertTrigger();
        MatchArmor();
        MatchGun();
    }
}

// Both paths are empty, so each component goes from root to root; CopyComponentOnto decides which
// are skipped.
void CopyAiCharacter::MatchCurrentObject() {
    if (auto components = sourceRoot.find("components"); components != sourceRoot.end() && components->is_array())
        for (const auto& component : *components) CopyComponent(component, "", "");
}

// Pairs the two rigs by humanoid bone name, each searched below its first Animator, so the bones
// may sit at different paths. Without an Animator on both sides nothing is matched.
void CopyAiCharacter::MatchDamageReceiver() {
    const auto sourceParts = SourceParts();
    const auto destinationParts = DestinationParts();
    auto firstAnimator = [&](const std::vector<Part>& parts) -> const Part* {
        for (const Part& part : parts)
            if (HasComponent(*part.json, "Animator")) return &part;
        return nullptr;
    };
    const Part* sourceAnimator = firstAnimator(sourceParts);
    const Part* destinationAnimator = firstAnimator(destinationParts);
    if (!sourceAnimator || !destinationAnimator) {
        Warn(sourceAnimator ? DestinationDisplay("") : sourceFile.Display() + ": " + sourceRootPath, "no Animator: damage receivers not matched");
        return;
    }
    // The bone under the animator's object with the bone's name, first in depth-first order.
    auto boneOf = [](const std::vector<Part>& parts, const Part& animator, std::string_view name) -> const Part* {
        for (const Part& part : parts)
            if (IsUnder(part.path, animator.path) && LastSegment(part.path) == name) return &part;
        return nullptr;
    };
    for (engine::HumanBodyBone bone : engine::kHumanBodyBones) {
        const std::string_view name = engine::HumanoidBoneName(bone);
        const Part* from = boneOf(sourceParts, *sourceAnimator, name);
        const Part* to = boneOf(destinationParts, *destinationAnimator, name);
        const auto fromReceivers = from ? ComponentsOfType(*from->json, "DamageReceiver") : std::vector<const OrderedJson*>{};
        // Both bones must already carry a receiver; this step does not give one to a bone that has
        // none.
        if (fromReceivers.empty() || !to || ComponentsOfType(*to->json, "DamageReceiver").empty()) continue;
        // The pair is recorded with paths from the file's root, while the copy below takes paths
        // from the character's root.
        receivers.push_back({Join(sourceRootPath, from->path), Join(destinationRootPath, to->path)});
        const std::string toPath = to->path;
        CopyComponent(*fromReceivers.front(), from->path, toPath);
    }
}

// Makes the destination's alert triggers follow the source's active ones. A trigger of a type
// found on both sides is copied and switched on, a missing one is added on a new object, and those
// left unused are switched off. The sight is matched last.
void CopyAiCharacter::MatchAlertTrigger() {
    // Holds a path and not a pointer, because adding an object can reallocate a children array and
    // move the objects in it.
    struct Trigger {
        std::string path, type;
        bool used = false;
    };
    std::vector<Trigger> destinationTriggers;
    for (const Part& part : DestinationParts())
        for (const OrderedJson* component : ComponentsOfType(*part.json, "AlertTriggerBase"))
            destinationTriggers.push_back({part.path, component->value("$type", std::string())});

    for (const Part& part : SourceParts()) {
        // An inactive source trigger counts as absent, so a destination trigger of a type found
        // only on inactive objects ends up switched off.
        if (!part.activeInHierarchy) continue;
        for (const OrderedJson* trigger : ComponentsOfType(*part.json, "AlertTriggerBase")) {
            const std::string type = trigger->value("$type", std::string());
            auto match = std::find_if(destinationTriggers.begin(), destinationTriggers.end(), [&](const Trigger& t) { return t.type == type; });
            if (match != destinationTriggers.end()) {
                CopyComponent(*trigger, part.path, match->path);
                OrderedJson* node = DestinationAt(match->path);
                for (auto& component : (*node)["components"])
                    if (component.value("$type", std::string()) == type) {
                        // The copy may have brought a false "$enabled" along; without the key the
                        // component is on.
                        component.erase("$enabled");
                        break;
                    }
                // The object holding the trigger may be inactive, which would keep the trigger off
                // as well. A missing "active" reads as true.
                node->erase("active");
                match->used = true;
                continue;
            }
            // A new trigger is placed next to an existing one, so with none there is no place to
            // choose.
            if (destinationTriggers.empty()) {
                Warn(DestinationDisplay(""), type + ": the destination has no alert trigger to place it beside; not copied");
                continue;
            }
            // Only the missing trigger goes across: the source object may carry others and the sight.
            std::string newPath;
            // With the first destination trigger at "Senses/Hear", the new object goes under
            // "Senses".
            OrderedJson* node = AddDestinationObject(ParentPath(destinationTriggers.front().path), part, newPath);
            if (!node) continue;
            CopyComponentOnto(*trigger, part.path, *node, newPath);
            // Entered as used, so the loop below does not switch it off again.
            destinationTriggers.push_back({newPath, type, true});
        }
    }
    for (const Trigger& trigger : destinationTriggers) {
        // What remains has no active counterpart in the source. It is disabled, not removed, so a
        // later run against a source that has the type can switch it on again.
        if (trigger.used) continue;
        OrderedJson* node = DestinationAt(trigger.path);
        for (auto& component : (*node)["components"])
            if (component.value("$type", std::string()) == trigger.type) {
                component["$enabled"] = false;
                log << "switch off " << trigger.type << " on " << DestinationDisplay(trigger.path) << "\n";
                break;
            }
    }
    CopySpotBehaviour();
}

// Takes the first SpotPlayerBehaviour of the source, whether or not its object is active. It goes
// onto the first destination object that has one, or onto a new child of the root if none does.
void CopyAiCharacter::CopySpotBehaviour() {
    const auto sourceParts = SourceParts();
    const Part* from = nullptr;
    for (const Part& part : sourceParts)
        if (!from && HasComponent(*part.json, "SpotPlayerBehaviour")) from = &part;
    if (!from) return;
    const OrderedJson& sight = *ComponentsOfType(*from->json, "SpotPlayerBehaviour").front();
    for (const Part& part : DestinationParts())
        if (HasComponent(*part.json, "SpotPlayerBehaviour")) {
            const std::string path = part.path;
            CopyComponent(sight, from->path, path);
            return;
        }
    std::string newPath;
    if (OrderedJson* node = AddDestinationObject("", *from, newPath)) CopyComponentOnto(sight, from->path, *node, newPath);
}

// Pieces are matched by object name alone, wherever they hang in the two hierarchies. Destination
// pieces without a source counterpart stay as they are.
void CopyAiCharacter::MatchArmor() {
    for (const Part& piece : SourceParts()) {
        if (!piece.activeInHierarchy || !HasComponent(*piece.json, "Armor")) continue;
        std::string target;
        bool found = false;
        for (const Part& part : DestinationParts())
            if (!found && HasComponent(*part.json, "Armor") && LastSegment(part.path) == LastSegment(piece.path)) {
                target = part.path;
                found = true;
            }
        // A missing piece is logged but not counted as a warning, and no object is made for it.
        if (!found) {
            log << "no armour piece \"" << LastSegment(piece.path) << "\" on " << DestinationDisplay("") << ": skipped\n";
            continue;
        }
        // The whole object is copied, not just its Armor, so its other components follow too.
        for (const auto& component : piece.json->value("components", OrderedJson::array())) CopyComponent(component, piece.path, target);
        // The source piece is active, so the destination's own inactive flag is dropped to show
        // the same piece.
        DestinationAt(target)->erase("active");
    }
}

void CopyAiCharacter::MatchGun() {
    // Returns the part by value because the destination's list is a temporary that is gone after
    // the call; a pointer into it would dangle.
    auto firstGun = [&](const std::vector<Part>& parts) -> std::optional<Part> {
        for (const Part& part : parts)
            if (HasComponent(*part.json, "GunWeapon")) return part;
        return std::nullopt;
    };
    const auto sourceParts = SourceParts();
    const auto from = firstGun(sourceParts);
    const auto to = firstGun(DestinationParts());
    // The first guns must share an object name. A different gun is left alone with a log line, and
    // a source without a gun ends here silently.
    if (!from || !to || LastSegment(from->path) != LastSegment(to->path)) {
        if (from) log << "no gun named \"" << LastSegment(from->path) << "\" on " << DestinationDisplay("") << ": skipped\n";
        return;
    }
    const std::string target = to->path;
    for (const auto& component : from->json->value("components", OrderedJson::array())) CopyComponent(component, from->path, target);
}

// ---- one component ----

bool CopyAiCharacter::CopyComponent(const OrderedJson& sourceComponent, const std::string& sourceObjectPath, const std::string& destinationPath) {
    // The path is looked up afresh for each copy, so objects added in between cannot leave a stale
    // pointer.
    OrderedJson* destination = DestinationAt(destinationPath);
    if (!destination) {
        Warn(DestinationDisplay(destinationPath), "no such object: " + sourceComponent.value("$type", std::string()) + " not copied");
        return false;
    }
    return CopyComponentOnto(sourceComponent, sourceObjectPath, *destination, destinationPath);
}

// Merges one component into the object, reusing its first component of exactly this type or adding
// one. Returns false, with nothing changed, for an unregistered type or one the destination root
// keeps for itself.
bool CopyAiCharacter::CopyComponentOnto(const OrderedJson& sourceComponent, const std::string& sourceObjectPath, OrderedJson& destinationObject,
                                        const std::string& destinationPath) {
    const std::string typeName = sourceComponent.value("$type", std::string());
    const engine::TypeInfo* type = FindRegisteredType(typeName);
    if (!type) {
        Warn(sourceFile.Display() + ": " + Join(sourceRootPath, sourceObjectPath), "\"" + typeName + "\" is no registered type: not copied");
        return false;
    }
    // What the destination root already has of this type decides the skips: its own colliders stay, and
    // the effects that gather their renderers or body at load need nothing copied.
    for (const OrderedJson* own : ComponentsOfType(*destinationRoot, typeName)) {
        const std::string ownType = own->value("$type", std::string());
        if (ownType == "CopyAiCharacter" || IsA(ownType, "Collider") || IsA(ownType, "SilhouetteEffect") || IsA(ownType, "SelectionOutline") ||
            IsA(ownType, "CharacterExplosionDamageResponse")) {
            log << "skip " << typeName << " (the destination root has its own " << ownType << ")\n";
            return false;
        }
    }
    OrderedJson& components = destinationObject["components"];
    // Indexing a missing key creates a null value, which has to become an array before anything is
    // pushed.
    if (!components.is_array()) components = OrderedJson::array();
    OrderedJson* destination = nullptr;
    for (auto& component : components)
        if (component.is_object() && component.value("$type", std::string()) == typeName) {
            destination = &component;
            break;
        }
    if (!destination) {
        components.push_back(OrderedJson{{"$type", typeName}});
        destination = &components.back();
    }
    const std::string where = DestinationDisplay(destinationPath) + "/" + typeName;
    // Only registered fields are visited, so other keys, such as the destination's "$id", survive
    // and references to the component still resolve.
    for (const engine::FieldInfo* field : type->AllFields()) {
        const std::string& key = field->name;
        const OrderedJson* from = Member(sourceComponent, key);
        const OrderedJson* current = Member(*destination, key);
        std::string why;
        switch (KindOf(*field)) {
            case FieldKind::Value:
                // A value the source leaves out is erased here too, so that both components leave
                // it unset.
                if (from) (*destination)[key] = *from;
                else destination->erase(key);
                break;
            case FieldKind::ComponentReference: {
                // The destination's own links win. A reference is filled in only if the source has
                // one, the destination's is empty, and it does not point into the source
                // character.
                if (IsEmptyReference(from) || !IsEmptyReference(current) || PointsIntoSource(*from)) break;
                if (auto value = RemapValue(*from, sourceObjectPath, destinationPath, why)) (*destination)[key] = *value;
                else Warn(where + "." + key, why);
                break;
            }
            case FieldKind::ComponentReferenceList: {
                if (!from || !from->is_array() || from->empty()) break;
                // The first element speaks for the whole list: a destination list of ["", "x"]
                // counts as unset and can be replaced.
                if (current && current->is_array() && !current->empty() && !IsEmptyReference(&(*current)[0])) break;
                if (IsEmptyReference(&(*from)[0]) || PointsIntoSource(*from)) break;
                if (auto value = RemapValue(*from, sourceObjectPath, destinationPath, why)) (*destination)[key] = *value;
                else Warn(where + "." + key, why);
                break;
            }
            case FieldKind::OtherReference: {
                // Unlike component references, these follow the source even when the destination
                // already has a value; only a failed remap keeps the old one.
                if (!from) {
                    destination->erase(key);
                    break;
                }
                if (auto value = RemapValue(*from, sourceObjectPath, destinationPath, why)) (*destination)[key] = *value;
                else Warn(where + "." + key, why + "; kept the destination's value");
                break;
            }
        }
    }
    // The enabled flag is no registered field, so it is carried over separately, and its absence
    // is carried over too.
    if (auto enabled = sourceComponent.find("$enabled"); enabled != sourceComponent.end()) (*destination)["$enabled"] = *enabled;
    else destination->erase("$enabled");
    log << "copy " << typeName << " from " << Join(sourceRootPath, sourceObjectPath) << " onto " << DestinationDisplay(destinationPath) << "\n";
    return true;
}

// A field without a remap function holds no references and is a plain value. The others are sorted
// by their demangled type: a Ref to a component, a vector of such Refs, or anything else that
// contains ids.
CopyAiCharacter::FieldKind CopyAiCharacter::KindOf(const engine::FieldInfo& field) {
    if (!field.remap) return FieldKind::Value;
    const std::string demangled = engine::detail::DemangledName(field.typeName.c_str());
    const engine::TypeInfo& component = engine::TypeOf<engine::Component>();
    if (const auto* type = ReferencedType(demangled, "engine::Ref<"); type && type->IsA(component)) return FieldKind::ComponentReference;
    if (const auto* type = ReferencedType(demangled, "std::vector<engine::Ref<"); type && type->IsA(component))
        return FieldKind::ComponentReferenceList;
    return FieldKind::OtherReference;
}

// ---- references ----

std::optional<CopyAiCharacter::IdTarget> CopyAiCharacter::SourceId(const std::string& id) const {
    const auto it = sourceIds.find(id);
    if (it == sourceIds.end()) return std::nullopt;
    return it->second;
}

// A list is judged by its first element. An empty list, a non-string and an id unknown to the
// source file all give false.
bool CopyAiCharacter::PointsIntoSource(const OrderedJson& value) const {
    const OrderedJson& first = value.is_array() ? (value.empty() ? value : value[0]) : value;
    if (!first.is_string()) return false;
    const auto target = SourceId(first.get<std::string>());
    return target && target->inSource;
}

// Translates one source id into the destination's id for the matching object or component. If the
// match has no id yet, one is made and written into the destination, so this call can edit the
// file. Returns nullopt with the reason set when there is no match.
std::optional<std::string> CopyAiCharacter::DestinationId(const std::string& id, const std::string& sourceObjectPath,
                                                          const std::string& destinationPath, std::string& why) {
    const auto target = SourceId(id);
    if (!target) return id;  // a data asset, or nothing (the load check says so)
    if (!target->inSource) {
        // Within one file an id outside the character still names the same object, so it can stay;
        // in another file it cannot be carried over.
        if (sameFile) return id;
        why = "\"" + id + "\" names an object of " + sourceFile.Display() + " outside the character";
        return std::nullopt;
    }
    // Inside the copied component's own object it follows that object; elsewhere in the character it
    // keeps its place relative to the character root.
    std::string mapped = target->path;
    // With a component copied from "Body/Chest" to "Rig/Chest", a target at "Body/Chest/Plate"
    // becomes "Rig/Chest/Plate". The min covers a target that is the object itself, where skipping
    // the slash would pass the end of the string.
    if (IsUnder(target->path, sourceObjectPath))
        mapped = Join(destinationPath, target->path.substr(std::min(target->path.size(), sourceObjectPath.size() + (sourceObjectPath.empty() ? 0 : 1))));
    OrderedJson* node = DestinationAt(mapped);
    if (!node) {
        why = "\"" + id + "\" points into the source at \"" + target->path + "\", which the destination lacks";
        return std::nullopt;
    }
    OrderedJson* holder = node;
    const char* key = "id";
    // A component reference needs a component of exactly the same type on the mapped object, and
    // its id is kept under "$id".
    if (!target->componentType.empty()) {
        holder = nullptr;
        key = "$id";
        if (auto components = node->find("components"); components != node->end() && components->is_array())
            for (auto& component : *components)
                if (!holder && component.value("$type", std::string()) == target->componentType) holder = &component;
        if (!holder) {
            why = "\"" + id + "\" names a " + target->componentType + " the destination's \"" + mapped + "\" lacks";
            return std::nullopt;
        }
    }
    // An existing id is reused, so references already pointing at it stay valid.
    if (auto own = holder->find(key); own != holder->end() && own->is_string() && !own->get<std::string>().empty()) return own->get<std::string>();
    // With the root id "bandit", a GunWeapon gets "bandit_GunWeapon", or "bandit_GunWeapon_2" if
    // that is taken. Once stored, the next reference to the same target finds it above.
    const std::string fresh = UniqueId(destinationRootId + "_" + (target->componentType.empty() ? LastSegment(mapped) : target->componentType));
    (*holder)[key] = fresh;
    return fresh;
}

// Walks nested arrays and objects and treats every string as a possible id; strings the source
// file does not know pass through unchanged. One id that cannot be mapped fails the whole value,
// so a half-translated list is never returned.
std::optional<OrderedJson> CopyAiCharacter::RemapValue(const OrderedJson& value, const std::string& sourceObjectPath,
                                                       const std::string& destinationPath, std::string& why) {
    if (value.is_string()) {
        auto id = DestinationId(value.get<std::string>(), sourceObjectPath, destinationPath, why);
        if (!id) return std::nullopt;
        return OrderedJson(*id);
    }
    if (!value.is_array() && !value.is_object()) return value;
    OrderedJson result = value;
    for (auto& [key, item] : result.items()) {
        (void)key;
        auto mapped = RemapValue(item, sourceObjectPath, destinationPath, why);
        if (!mapped) return std::nullopt;
        item = std::move(*mapped);
    }
    return result;
}

std::string CopyAiCharacter::UniqueId(const std::string& base) {
    std::string id = base;
    // Tries the base, then base_2, base_3 and so on. The result is recorded at once, so the next
    // call cannot hand it out again.
    for (int n = 2; destinationIds.count(id); ++n) id = base + "_" + std::to_string(n);
    destinationIds.insert(id);
    return id;
}

// ---- parts ----

std::vector<CopyAiCharacter::Part> CopyAiCharacter::SourceParts() const {
    // Lists a parent before its children, which gives the "first" searches their order. A part is
    // active only if it and its ancestors up to the character root are; objects above the root are
    // not considered.
    std::vector<Part> parts;
    std::function<void(const OrderedJson&, const std::string&, bool)> walk = [&](const OrderedJson& node, const std::string& path, bool active) {
        const bool here = active && node.value("active", true);
        parts.push_back({&node, path, here});
        if (auto children = node.find("children"); children != node.end() && children->is_array())
            for (const auto& child : *children)
                if (child.is_object()) walk(child, Join(path, sourceFile.NameOf(child)), here);
    };
    walk(sourceRoot, "", true);
    return parts;
}

// Built anew on each call, because earlier steps may have added objects. The pointers in a list do
// not hold once a children array has grown.
std::vector<CopyAiCharacter::Part> CopyAiCharacter::DestinationParts() {
    std::vector<Part> parts;
    std::function<void(const OrderedJson&, const std::string&, bool)> walk = [&](const OrderedJson& node, const std::string& path, bool active) {
        const bool here = active && node.value("active", true);
        parts.push_back({&node, path, here});
        if (auto children = node.find("children"); children != node.end() && children->is_array())
            for (const auto& child : *children)
                if (child.is_object()) walk(child, Join(path, destinationFile.NameOf(child)), here);
    };
    walk(*destinationRoot, "", true);
    return parts;
}

// Follows the path one name at a time and takes the first child with that name. The empty path
// gives the root, and a missing step gives null.
OrderedJson* CopyAiCharacter::DestinationAt(const std::string& path) {
    OrderedJson* node = destinationRoot;
    std::size_t start = 0;
    while (node && start < path.size()) {
        const auto slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        OrderedJson* next = nullptr;
        if (auto children = node->find("children"); children != node->end() && children->is_array())
            for (auto& child : *children)
                if (!next && child.is_object() && destinationFile.NameOf(child) == name) next = &child;
        node = next;
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return node;
}

// Makes an object without components, children or id; the caller adds the component. The returned
// pointer holds until the same children array grows again.
OrderedJson* CopyAiCharacter::AddDestinationObject(const std::string& parentPath, const Part& like, std::string& newPath) {
    OrderedJson* parent = DestinationAt(parentPath);
    if (!parent) return nullptr;
    // A new sibling never shares a name, so that it has a path of its own.
    std::string name = sourceFile.NameOf(*like.json);
    // If "Hear" is taken under the parent, "Hear 2" is tried, then "Hear 3". Lookups by path take
    // the first match, so a shared name would make the new object unreachable.
    for (int n = 2; DestinationAt(Join(parentPath, name)); ++n) name = sourceFile.NameOf(*like.json) + " " + std::to_string(n);
    OrderedJson node = OrderedJson::object();
    node["name"] = name;
    // Only placement, tag and layer are taken over, and keys the source object lacks stay absent.
    for (const char* key : {"tag", "layer", "position", "rotation", "scale"})
        if (auto it = like.json->find(key); it != like.json->end()) node[key] = *it;
    OrderedJson& children = (*parent)["children"];
    if (!children.is_array()) children = OrderedJson::array();
    children.push_back(std::move(node));
    newPath = Join(parentPath, name);
    log << "add " << name << " under " << DestinationDisplay(parentPath) << "\n";
    return &children.back();
}

bool CopyAiCharacter::HasComponent(const OrderedJson& node, const std::string& typeName) const { return !ComponentsOfType(node, typeName).empty(); }

// Derived types count as well, so asking for AlertTriggerBase finds each concrete trigger. The
// pointers hold only while the components array does not grow.
std::vector<const OrderedJson*> CopyAiCharacter::ComponentsOfType(const OrderedJson& node, const std::string& typeName) const {
    std::vector<const OrderedJson*> found;
    if (auto components = node.find("components"); components != node.end() && components->is_array())
        for (const auto& component : *components)
            if (component.is_object() && IsA(component.value("$type", std::string()), typeName.c_str())) found.push_back(&component);
    return found;
}

// Counts the problem as well as logging it; ordinary skips write to the log directly and leave the
// count alone.
void CopyAiCharacter::Warn(const std::string& where, const std::string& what) {
    ++warnings;
    log << "warning: " << where << ": " << what << "\n";
}

std::string CopyAiCharacter::DestinationDisplay(const std::string& path) const {
    return destinationFile.Display() + ": " + Join(destinationRootPath, path);
}

}  // namespace Dorvane::Tools
