/*
 * Gives a character's own bones the physics parts of a separate source rig in the same authored
 * file, by editing its JSON. SetUp pairs each active source body with a bone of the same name,
 * adds the components the bone lacks and writes the pairs as two id lists on the cloner component.
 * Match then goes over those pairs, copies poses and component values, redirects joints to the
 * paired bones and switches the rig root off. It depends on the pairs and root path SetUp leaves
 * behind, so SetUp must have succeeded first. Pairs are kept as paths and looked up again, because
 * edits can move JSON nodes in memory.
 */
#include "tools/RagdollClone.h"

#include "game/characters/RagdollCloner.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace Dorvane::Tools {
namespace {

// The order matters: a source object with several shapes passes on only the first one found here,
// so a box wins over a sphere.
constexpr const char* kShapes[] = {"BoxCollider", "CapsuleCollider", "SphereCollider"};

// The check for '/' keeps out siblings whose names merely begin alike: under "Enemy/Rig" comes
// "Enemy/Rig/Hips" but not "Enemy/Rig2".
bool IsUnder(const std::string& path, const std::string& root) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// Object ids and component $ids go into one set, so a new id of either kind differs from both.
void CollectIds(const OrderedJson& node, std::set<std::string>& ids) {
    if (node.is_object()) {
        for (const char* key : {"id", "$id"})
            if (auto it = node.find(key); it != node.end() && it->is_string()) ids.insert(it->get<std::string>());
        for (const auto& [key, value] : node.items()) CollectIds(value, ids);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectIds(value, ids);
    }
}

// Different names can give the same result ("Arm.L" and "Arm L" both become "Arm_L"); IdOf makes
// the ids unique afterwards. The cast is needed because isalnum is undefined for negative char
// values.
std::string Slug(const std::string& name) {
    std::string out;
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return out.empty() ? "part" : out;
}

}  // namespace

// The ids are gathered once, here. After that only IdOf adds to the set, so any new id has to be
// made through it.
RagdollClone::RagdollClone(AuthoredFile& authored, AuthoredFile::Node clonerNode, OrderedJson& clonerComponent, std::ostream& out)
    : file(authored), cloner(std::move(clonerNode)), component(clonerComponent), log(out) {
    CollectIds(file.Json(), ids);
}

// Walks the whole tree on each call and gives null when no node has the path. The pointer is good
// only until an edit moves the node, so fetch it again after changing an object above it.
OrderedJson* RagdollClone::NodeAt(const std::string& path) {
    for (const AuthoredFile::Node& node : file.Nodes())
        if (node.path == path) return node.json;
    return nullptr;
}

// Like NodeAt, but with the chain of ancestors that Match needs to work out a parent's pose. An
// unknown path gives an empty node.
AuthoredFile::Node RagdollClone::NodeInfo(const std::string& path) {
    for (const AuthoredFile::Node& node : file.Nodes())
        if (node.path == path) return node;
    return {};
}

OrderedJson* RagdollClone::ComponentOf(OrderedJson& node, const std::string& type) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (auto& c : *it)
        if (c.is_object() && c.value("$type", std::string()) == type) return &c;
    return nullptr;
}

// An existing component comes back untouched, with its values and $id. The reference points into
// the components array, so adding another component to the same object can invalidate it.
OrderedJson& RagdollClone::GetOrAdd(OrderedJson& node, const std::string& type) {
    if (OrderedJson* existing = ComponentOf(node, type)) return *existing;
    if (!node.contains("components") || !node["components"].is_array()) node["components"] = OrderedJson::array();
    OrderedJson added = OrderedJson::object();
    added["$type"] = type;
    node["components"].push_back(std::move(added));
    return node["components"].back();
}

// An id already present is kept, so references to it still hold and a second run gives the same
// result. Otherwise the first free name is taken: with "Hips" and "Hips_2" in use, "Hips" becomes
// "Hips_3". It is written to the holder and recorded at once, so the next call cannot hand it out
// again.
std::string RagdollClone::IdOf(OrderedJson& holder, const char* key, const std::string& wanted) {
    if (auto it = holder.find(key); it != holder.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    std::string id = wanted;
    for (int n = 2; ids.count(id); ++n) id = wanted + "_" + std::to_string(n);
    ids.insert(id);
    holder[key] = id;
    return id;
}

// Only the listed keys are touched; the $id and any other field of the copy stay as they are.
void RagdollClone::CopyKeys(const OrderedJson& from, OrderedJson& to, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (auto it = from.find(key); it != from.end()) to[key] = *it;
        else to.erase(key);  // the source has the default: so does the copy
    }
}

// Fails only when the rig root cannot be resolved, and by then nothing has been edited. Bodies
// without a partner are logged and kept in unmatched, but do not make it fail.
bool RagdollClone::SetUp() {
    const std::string where = file.Display() + ": " + cloner.path + "/RagdollCloner";
    const std::string rootId = component.value("m_SourceRigRoot", std::string());
    const auto root = rootId.empty() ? std::nullopt : file.Find(rootId);
    if (!root) {
        log << where << ".m_SourceRigRoot: " << (rootId.empty() ? "not set" : "\"" + rootId + "\" names no object of the file") << "\n";
        return false;
    }
    sourceRootPath = root->path;
    const bool hostage = component.value("m_IsHostage", false);
    const std::vector<AuthoredFile::Node> nodes = file.Nodes();

    // The source bodies in hierarchy order; the rig root's own switch is left out, since a match turns it off.
    std::vector<AuthoredFile::Node> bodies;
    for (const AuthoredFile::Node& node : nodes) {
        if (!IsUnder(node.path, sourceRootPath) || !ComponentOf(*node.json, "Rigidbody")) continue;
        bool active = node.json == root->json || node.json->value("active", true);
        const auto inside = std::find(node.chain.begin(), node.chain.end(), root->json);
        // Checks the ancestors between the rig root and the body. The root is not in its own
        // chain, so when it carries a body itself the search ends at end(), and adding 1 there
        // would step past it.
        for (auto up = inside == node.chain.end() ? inside : inside + 1; up != node.chain.end(); ++up)
            active = active && (*up)->value("active", true);
        if (active) bodies.push_back(node);
    }

    // Pairs first, from the file as it stands: editing an object moves its children in memory.
    pairs.clear();
    unmatched.clear();
    std::vector<std::string> bodyPaths;
    for (const AuthoredFile::Node& body : bodies) bodyPaths.push_back(body.path);
    for (const std::string& bodyPath : bodyPaths) {
        const std::string name = file.NameOf(*NodeAt(bodyPath));
        // Depth-first from the character (itself first), never into the source rig.
        std::string bonePath;
        for (const AuthoredFile::Node& node : nodes) {
            // The source rig may sit below the character; without the second test a body could be
            // paired with itself.
            if (!IsUnder(node.path, cloner.path) || IsUnder(node.path, sourceRootPath)) continue;
            if (file.NameOf(*node.json) == name) {
                bonePath = node.path;
                break;
            }
        }
        if (bonePath.empty()) {
            log << where << ": the source body \"" << bodyPath << "\" has no bone named \"" << name << "\" in " << cloner.path
                << ": left out\n";
            unmatched.push_back(bodyPath);
            continue;
        }
        // Two source bodies of the same name both find the same first bone. The earlier one keeps
        // it, so a bone never takes values from two bodies.
        if (std::any_of(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.bonePath == bonePath; })) {
            log << where << ": the bone \"" << bonePath << "\" is already paired: the source body \"" << bodyPath << "\" is left out\n";
            unmatched.push_back(bodyPath);
            continue;
        }
        pairs.push_back({bodyPath, bonePath});
    }

    // The lists run in parallel: entry i of both belongs to pair i. The target side holds object
    // ids, the source side the $ids of Rigidbody components.
    OrderedJson targetRig = OrderedJson::array(), sourceRig = OrderedJson::array();
    for (const Pair& pair : pairs) {
        OrderedJson& bone = *NodeAt(pair.bonePath);
        bone["tag"] = RagdollCloner::kBodyPartTag;
        bone["layer"] = hostage ? RagdollCloner::kHostagePartLayer : RagdollCloner::kEnemyPartLayer;
        const std::string boneId = IdOf(bone, "id", Slug(file.NameOf(bone)));
        OrderedJson& source = *NodeAt(pair.sourcePath);
        // Get or add, so a second set-up finds what the first one gave.
        GetOrAdd(bone, "Rigidbody");
        for (const char* shape : kShapes)
            if (ComponentOf(source, shape)) {
                GetOrAdd(bone, shape);
                break;
            }
        if (ComponentOf(source, "ConfigurableJoint")) GetOrAdd(bone, "ConfigurableJoint");
        if (ComponentOf(source, "DamageReceiver")) GetOrAdd(bone, "DamageReceiver");
        targetRig.push_back(boneId);
        // This can write a $id into the source rig too, when its body has none. Match relies on
        // that id to redirect joints.
        sourceRig.push_back(IdOf(*ComponentOf(source, "Rigidbody"), "$id", Slug(file.NameOf(source)) + "_source_body"));
        log << "pair " << pair.sourcePath << " -> " << pair.bonePath << "\n";
    }
    // Both lists are replaced whole, so pairs from an earlier set-up that no longer match
    // disappear.
    component["m_TargetRig"] = std::move(targetRig);
    component["_sourceRig"] = std::move(sourceRig);
    return true;
}

void RagdollClone::Match() {
    // A joint's connected body, by the source body's $id, becomes the paired bone's body.
    std::map<std::string, std::string> bodyOfSource;
    // The map is completed before any joint is copied, since a joint may name a body whose pair
    // comes later in the list.
    for (const Pair& pair : pairs) {
        OrderedJson& sourceBody = *ComponentOf(*NodeAt(pair.sourcePath), "Rigidbody");
        OrderedJson& targetBody = *ComponentOf(*NodeAt(pair.bonePath), "Rigidbody");
        bodyOfSource[sourceBody.value("$id", std::string())] = IdOf(targetBody, "$id", Slug(file.NameOf(*NodeAt(pair.bonePath))) + "_body");
    }
    // Each bone's chain is read afresh, so a parent bone placed earlier in this loop counts with
    // its new pose. The pairs follow the source's hierarchy order; as long as both hierarchies
    // nest alike, no later pair moves an ancestor of a bone already placed.
    for (const Pair& pair : pairs) {
        // The pose: the source body's world pose, written as the bone's local pose under its parent.
        const AuthoredFile::Node boneNode = NodeInfo(pair.bonePath);
        Placement parent;
        // Composes from the outermost ancestor inwards. Without rotation or scale, ancestors at x
        // = 2 and x = 1 put the parent at x = 3, and a source body at world x = 5 gives the bone a
        // local x of 2.
        for (const OrderedJson* ancestor : boneNode.chain) parent = parent.Then(AuthoredFile::LocalPlacement(*ancestor));
        const Placement local = parent.Local(AuthoredFile::WorldPlacement(NodeInfo(pair.sourcePath)));
        {
            // Position and rotation may be new keys, and adding them can move the bone's
            // components and children. That is why source and bone are looked up again after this
            // block.
            OrderedJson& placed = *NodeAt(pair.bonePath);
            placed["position"] = TidyArray(local.position);
            placed["rotation"] = TidyArray(engine::math::EulerAngles(local.rotation));
        }

        OrderedJson& source = *NodeAt(pair.sourcePath);
        OrderedJson& bone = *NodeAt(pair.bonePath);
        OrderedJson& sourceBody = *ComponentOf(source, "Rigidbody");
        OrderedJson& targetBody = *ComponentOf(bone, "Rigidbody");
        CopyKeys(sourceBody, targetBody, {"m_Mass", "m_Drag", "m_AngularDrag", "m_UseGravity", "m_CollisionDetection", "m_Constraints"});
        // These two values are fixed, whatever the source body says.
        targetBody["m_IsKinematic"] = true;
        targetBody["m_Interpolation"] = "Interpolate";

        // Copies the first shape both objects have, which is the one SetUp passed on. Other shapes
        // on the bone are left alone.
        for (const char* shape : kShapes) {
            const OrderedJson* from = ComponentOf(source, shape);
            OrderedJson* to = ComponentOf(bone, shape);
            if (!from || !to) continue;
            if (std::string(shape) == "BoxCollider") CopyKeys(*from, *to, {"m_Center", "m_Size"});
            else if (std::string(shape) == "CapsuleCollider") CopyKeys(*from, *to, {"m_Center", "m_Radius", "m_Height", "m_Direction"});
            else CopyKeys(*from, *to, {"m_Center", "m_Radius"});
            break;
        }

        if (const OrderedJson* from = ComponentOf(source, "ConfigurableJoint"))
            if (OrderedJson* to = ComponentOf(bone, "ConfigurableJoint")) {
                // Unlike the other components, a joint is copied key by key without a fixed list.
                // The three excluded keys are the bone's own identity and its link, which is
                // mapped separately below.
                for (const auto& [key, value] : from->items())
                    if (key != "m_ConnectedBody" && key != "$id" && key != "$type") (*to)[key] = value;
                // Drops what the source joint does not set, so the bone falls back to the same
                // defaults. erase returns the next position, so the iterator advances only when
                // nothing was removed.
                for (auto it = to->begin(); it != to->end();) {
                    const std::string key = it.key();
                    if (key != "m_ConnectedBody" && key != "$id" && key != "$type" && !from->contains(key)) it = to->erase(it);
                    else ++it;
                }
                const std::string connected = from->value("m_ConnectedBody", std::string());
                // The bone also keeps its own link when the source joint names no body, or names
                // one that SetUp left unpaired.
                if (auto mapped = bodyOfSource.find(connected); !connected.empty() && mapped != bodyOfSource.end())
                    (*to)["m_ConnectedBody"] = mapped->second;
                // A connected body outside the source rig: the bone keeps its own.
            }

        if (const OrderedJson* from = ComponentOf(source, "DamageReceiver"))
            if (OrderedJson* to = ComponentOf(bone, "DamageReceiver")) CopyKeys(*from, *to, {"DamageMultiplier", "Direction"});
    }
    // Only the root's switch changes. The bodies below keep their own active values, so a later
    // SetUp still finds them.
    if (OrderedJson* root = NodeAt(sourceRootPath)) (*root)["active"] = false;
}

}  // namespace Dorvane::Tools
