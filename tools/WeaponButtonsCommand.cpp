// weapon-buttons: the authoring commands of a WeaponButtonCreator. `create` replaces the cells it made by
// one cell per weapon of its class (the cell template written out under it, named after the weapon, the
// weapon's icon under the cell's icon holder); `rearrange` and `rearrange-by-price` order its cells;
// `clear` removes them.
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/progression/WeaponTypes.h"
#include "tools/AuthoredFile.h"
#include "tools/AuthoringCommands.h"
#include "tools/ToolOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <ostream>

namespace Dorvane::Tools {
namespace {

// Must agree with the comparisons at the end of RunWeaponButtons: a word listed here without a
// branch there would pass the check and do nothing to the buttons.
constexpr std::array<std::string_view, 4> kActions{"create", "rearrange", "rearrange-by-price", "clear"};

// Values copied out of the inventory's weapon data, so the list does not depend on the content
// folder object that ReadWeapons opens and drops again.
struct Weapon {
    std::string id;
    std::string displayName;
    std::int32_t price = 0;
    std::string iconTemplate;
};

// Looks only at the node's own components, not at its children, and gives the first of the type or
// null. The pointer leads into the node's JSON and goes stale when that is moved.
OrderedJson* OwnComponent(OrderedJson& node, std::string_view type) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (auto& component : *it)
        if (component.is_object() && component.value("$type", std::string()) == type) return &component;
    return nullptr;
}

// An object counts as containing itself; the addresses compare correctly only if both nodes were
// found in the same state of the file.
bool Contains(const AuthoredFile::Node& ancestor, const AuthoredFile::Node& node) {
    if (ancestor.json == node.json) return true;
    return std::find(node.chain.begin(), node.chain.end(), ancestor.json) != node.chain.end();
}

// Drops everything but letters, digits and underscores: "Shop-Grid 1" becomes "ShopGrid1", and
// "--" falls back to the fixed word. The cast is needed because isalnum is undefined for negative
// char values.
std::string Slug(const std::string& text) {
    std::string slug;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') slug += c;
    return slug.empty() ? "weaponButtons" : slug;
}

// Edits the creator's part of the file in memory; saving is left to the caller. Read must succeed
// first, as it fills the class and the cell ids the other methods use, and Create and Rearrange
// also need ReadWeapons. The creator and its cells are kept by name and id and looked up again at
// each use, since insertions and removals move the JSON.
class WeaponButtons {
public:
    WeaponButtons(AuthoredFile& authored, std::string creator, std::ostream& output, std::ostream& errors)
        : file(authored), creatorName(std::move(creator)), out(output), err(errors) {}

    // The creator and its fields; false (reported) when the object or a field is wrong.
    bool Read() {
        const auto node = file.Find(creatorName);
        OrderedJson* component = node ? OwnComponent(*node->json, "WeaponButtonCreator") : nullptr;
        if (!component) {
            err << file.Display() << ": " << creatorName << ": no object with a WeaponButtonCreator\n";
            return false;
        }
        where = file.Display() + ": " + node->path + "/WeaponButtonCreator";
        path = node->path;
        // The base of the new cells' ids: the creator's id, or its name when it has none.
        idBase = Slug(node->json->value("id", file.NameOf(*node->json)));
        // A creator without the field counts as a Pistol one.
        const OrderedJson value = component->value("m_WeaponClass", OrderedJson("Pistol"));
        // The order is binding, because the index is cast to the enum: "Rifle" and the number 1
        // both select the value 1. No match leaves weaponClass empty, which is reported below.
        const std::array<std::string, 4> names{"Pistol", "Rifle", "Sniper", "Special"};
        for (std::size_t k = 0; k < names.size(); ++k)
            if ((value.is_string() && value.get<std::string>() == names[k]) || (value.is_number_integer() && value.get<int>() == int(k)))
                weaponClass = static_cast<Data::WeaponClass>(k);
        if (!weaponClass) {
            err << where << ".m_WeaponClass: " << value.dump() << " is not a weapon class\n";
            return false;
        }
        sortByPrice = component->value("m_SortByPrice", false);
        const OrderedJson list = component->value("m_WeaponSelectionItems", OrderedJson::array());
        if (!list.is_array()) {
            err << where << ".m_WeaponSelectionItems: expected a list\n";
            return false;
        }
        for (const auto& entry : list) {
            if (entry.is_null() || (entry.is_string() && entry.get<std::string>().empty())) continue;  // an empty slot
            const std::string id = entry.is_string() ? entry.get<std::string>() : entry.dump();
            const auto cell = entry.is_string() ? file.Find(id) : std::nullopt;
            // The lookup can match by other means than the id, but cells are later compared by id
            // alone, so the found object must carry exactly this one.
            if (!cell || cell->json->value("id", std::string()) != id) {
                err << where << ".m_WeaponSelectionItems: \"" << id << "\" names no object of the file\n";
                return false;
            }
            // Clearing such a cell would remove the creator along with it.
            if (Contains(*cell, *node)) {
                err << where << ".m_WeaponSelectionItems: \"" << id << "\" holds the creator itself\n";
                return false;
            }
            cells.push_back(id);
        }
        return true;
    }

    // The class's weapons in inventory order, from the pack's one WeaponInventory.
    bool ReadWeapons(const std::filesystem::path& root) {
        ContentFolder folder(root);
        const auto ids = folder.AssetIdsOfType("WeaponInventory");
        if (ids.size() != 1) {
            err << where << ".m_WeaponClass: the content folder holds " << ids.size() << " WeaponInventory assets, not one\n";
            return false;
        }
        std::string error;
        const auto* inventory = folder.Load<Data::WeaponInventory>(ids.front(), error);
        if (!inventory) {
            err << error << "\n";
            return false;
        }
        // Needs the class that Read has set; the dereference has no check of its own.
        const auto list = inventory->GetWeaponDataByClass(*weaponClass);
        if (!list) {
            err << where << ".m_WeaponClass: the WeaponInventory has no " << Data::WeaponClassName(*weaponClass) << " set\n";
            return false;
        }
        // Empty slots are left out, and the resulting order is the one Create builds in and a
        // plain rearrange restores.
        for (const Data::WeaponData* weapon : *list)
            if (weapon) weapons.push_back({weapon->Id(), weapon->DisplayName, weapon->Price, weapon->m_IconTemplate.key});
        return true;
    }

    // Also the first half of Create. It needs no weapons, only the ids gathered by Read.
    void Clear() {
        // From the last to the first; the removals move nodes within the JSON, so each is found afresh.
        for (auto id = cells.rbegin(); id != cells.rend(); ++id) {
            const auto cell = file.Find(*id);
            if (!cell) continue;  // listed twice
            out << "remove " << cell->path << "\n";
            file.Remove(*cell);
        }
        // Emptied before storing, so the creator's list is written back empty.
        cells.clear();
        StoreCells();
    }

    // Everything that can be wrong with the template is checked before the old cells go. After
    // that only the sorting can fail, and the caller then skips the commit.
    bool Create() {
        // Read has already found this object and its component, so both dereferences hold.
        const OrderedJson component = *OwnComponent(*file.Find(creatorName)->json, "WeaponButtonCreator");
        const std::string key = component.value("m_ButtonPrefab", std::string());
        const auto prefab = key.empty() ? std::nullopt : file.TemplateJson(key);
        if (!prefab) {
            err << where << ".m_ButtonPrefab: " << (key.empty() ? "no template set" : "\"" + key + "\" names no template") << "\n";
            return false;
        }
        // A copy just for the check, because OwnComponent wants a node it could change; each cell
        // below starts from the untouched template.
        OrderedJson root = *prefab;
        if (!OwnComponent(root, "WeaponSelectionItem")) {
            err << where << ".m_ButtonPrefab: the template \"" << key << "\" has no WeaponSelectionItem on its root\n";
            return false;
        }
        Clear();
        for (const Weapon& weapon : weapons) {
            OrderedJson cell = *prefab;
            const std::string id = file.UnusedId(idBase + "_" + weapon.id);
            // Has to run before the weapon and the icon are filled in: it rewrites any component
            // string equal to one of the template's ids, and a weapon id could be such a string.
            GiveIds(cell, id);
            cell["name"] = "Weapon Button - " + weapon.displayName;
            OrderedJson& item = *OwnComponent(cell, "WeaponSelectionItem");
            item["WeaponData"] = weapon.id;
            // The holder is read after the renaming, so it already names the id that the object
            // has within this cell.
            AddIcon(cell, item.value("m_GunIconHolder", std::string()), weapon.iconTemplate);
            out << "create " << path << "/" << cell["name"].get<std::string>() << " (" << weapon.id << ")\n";
            // Looked up for each cell, as the creator's JSON may have moved since the last one.
            // The cell goes behind the children already there.
            OrderedJson& children = (*file.Find(creatorName)->json)["children"];
            if (!children.is_array()) children = OrderedJson::array();
            children.push_back(std::move(cell));
            cells.push_back(id);
        }
        StoreCells();
        // Without the price option the cells stay in inventory order behind the creator's other
        // children; with it, Rearrange puts them in front.
        return !sortByPrice || Rearrange(true);
    }

    // Each cell goes to the position of its weapon in the order; the creator's other children follow.
    bool Rearrange(bool byPrice) {
        std::vector<Weapon> order = weapons;
        // Stable, so equal prices keep their inventory order: prices 300, 100, 300 become 100,
        // then the first 300, then the second.
        if (byPrice) std::stable_sort(order.begin(), order.end(), [](const Weapon& a, const Weapon& b) { return a.price < b.price; });
        OrderedJson& children = (*file.Find(creatorName)->json)["children"];
        if (!children.is_array()) children = OrderedJson::array();
        // Children are copied into these two lists, not moved, so the failures below leave the
        // creator's children as they were.
        std::vector<std::pair<std::size_t, OrderedJson>> placed;
        OrderedJson others = OrderedJson::array();
        for (auto& child : children) {
            const std::string id = child.value("id", std::string());
            // A child without an id gives an empty string, which is never among the cells, and so
            // lands with the others.
            if (std::find(cells.begin(), cells.end(), id) == cells.end()) {
                others.push_back(child);
                continue;
            }
            const OrderedJson* item = OwnComponent(child, "WeaponSelectionItem");
            const std::string weapon = item ? item->value("WeaponData", std::string()) : std::string();
            // The index in the order becomes the sort key: with weapons a, b, c, the cell holding
            // c gets 2.
            const auto at = std::find_if(order.begin(), order.end(), [&](const Weapon& w) { return w.id == weapon; });
            if (at == order.end()) {
                err << where << ".m_WeaponSelectionItems: \"" << id << "\" holds "
                    << (weapon.empty() ? "no weapon" : "\"" + weapon + "\", not a " + Data::WeaponClassName(*weaponClass)) << "\n";
                return false;
            }
            placed.emplace_back(static_cast<std::size_t>(at - order.begin()), child);
        }
        // A listed cell that sits deeper than the creator's direct children is not met by the
        // loop, and an id listed twice is met once; both make the counts differ.
        if (placed.size() != cells.size()) {
            err << where << ".m_WeaponSelectionItems: every cell must be a child of the creator\n";
            return false;
        }
        // Two cells for the same weapon share a key and keep their present order.
        std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        OrderedJson arranged = OrderedJson::array();
        // The cells come first in the new list, so k is also the final child index.
        for (std::size_t k = 0; k < placed.size(); ++k) {
            out << "place " << path << "/" << file.NameOf(placed[k].second) << " at " << k << "\n";
            arranged.push_back(std::move(placed[k].second));
        }
        for (auto& other : others) arranged.push_back(std::move(other));
        children = std::move(arranged);
        return true;
    }

private:
    // The template's own ids become the cell's: its root takes `id`, the others `id_<theirs>`, and every
    // field naming one follows, so the cell's references stay inside the cell.
    void GiveIds(OrderedJson& cell, const std::string& id) {
        // Maps each old id to its new one. With the new id "Grid_w1", a root "cell" becomes
        // "Grid_w1" and a child "icon" becomes "Grid_w1_icon", provided that is unused; a
        // component field holding "icon" then follows.
        std::map<std::string, std::string> renamed;
        std::function<void(OrderedJson&, bool)> collect = [&](OrderedJson& node, bool root) {
            if (auto it = node.find("id"); it != node.end() && it->is_string())
                renamed[it->get<std::string>()] = root ? id : file.UnusedId(id + "_" + it->get<std::string>());
            if (auto it = node.find("components"); it != node.end() && it->is_array())
                for (auto& component : *it)
                    if (auto own = component.find("$id"); own != component.end() && own->is_string())
                        renamed[own->get<std::string>()] = file.UnusedId(id + "_" + own->get<std::string>());
            if (auto it = node.find("children"); it != node.end() && it->is_array())
                for (auto& child : *it) collect(child, false);
        };
        // The map must be complete before anything is rewritten, because a field may name an
        // object that comes later in the tree.
        collect(cell, true);
        // Replaces only a string that equals an old id as a whole, at any depth of lists and
        // objects; keys stay as they are.
        std::function<void(OrderedJson&)> rename = [&](OrderedJson& value) {
            if (value.is_string()) {
                if (auto it = renamed.find(value.get<std::string>()); it != renamed.end()) value = it->second;
            } else if (value.is_array() || value.is_object()) {
                for (auto& child : value) rename(child);
            }
        };
        // Limits the rewriting to object ids and component fields, so an object's name that
        // happens to equal an id survives. "$type" is spared for the same reason, while a
        // component's "$id" is renamed like any other field.
        std::function<void(OrderedJson&)> apply = [&](OrderedJson& node) {
            if (auto it = node.find("id"); it != node.end() && it->is_string()) rename(*it);
            if (auto it = node.find("components"); it != node.end() && it->is_array())
                for (auto& component : *it)
                    for (auto field = component.begin(); field != component.end(); ++field)
                        if (field.key() != "$type") rename(field.value());
            if (auto it = node.find("children"); it != node.end() && it->is_array())
                for (auto& child : *it) apply(child);
        };
        apply(cell);
        // Gives the root its id even when the template's root had none; StoreCells and Rearrange
        // depend on it.
        cell["id"] = id;
    }

    // What WeaponSelectionItem::InstantiateIcon does at run time, written into the cell.
    static void AddIcon(OrderedJson& cell, const std::string& holder, const std::string& icon) {
        // A cell without a holder or a weapon without an icon is no error; the cell just gets no
        // icon.
        if (holder.empty() || icon.empty()) return;
        // Searches depth-first. The holder may be named by the object's id or by the id of one of
        // its components; either way the object is the result, as only it can have children.
        std::function<OrderedJson*(OrderedJson&)> find = [&](OrderedJson& node) -> OrderedJson* {
            if (node.value("id", std::string()) == holder) return &node;
            if (auto it = node.find("components"); it != node.end() && it->is_array())
                for (const auto& component : *it)
                    if (component.value("$id", std::string()) == holder) return &node;
            if (auto it = node.find("children"); it != node.end() && it->is_array())
                for (auto& child : *it)
                    if (OrderedJson* found = find(child)) return found;
            return nullptr;
        };
        OrderedJson* node = find(cell);
        if (!node) return;
        OrderedJson& children = (*node)["children"];
        if (!children.is_array()) children = OrderedJson::array();
        // The inner pair makes an object with the one key "template", so the icon is an instance
        // with no settings of its own.
        children.push_back(OrderedJson{{"template", icon}});
    }

    // Writes the ids in the order of cells over the creator's old list, so it has to follow every
    // change to cells.
    void StoreCells() {
        OrderedJson list = OrderedJson::array();
        for (const std::string& id : cells) list.push_back(id);
        (*OwnComponent(*file.Find(creatorName)->json, "WeaponButtonCreator"))["m_WeaponSelectionItems"] = std::move(list);
    }

    AuthoredFile& file;
    // The search text from the command line, kept in place of a node because a node would go stale
    // with the first change.
    std::string creatorName;
    std::ostream& out;
    std::ostream& err;
    // The prefix of error messages, the creator's path for the log and the base of new cell ids,
    // all set by Read.
    std::string where, path, idBase;
    // Empty until Read has recognised the class; ReadWeapons and Rearrange dereference it.
    std::optional<Data::WeaponClass> weaponClass;
    bool sortByPrice = false;
    std::vector<std::string> cells;
    // Filled by ReadWeapons, in inventory order; stays empty for the clear action.
    std::vector<Weapon> weapons;
};

}  // namespace

// Separates the action from the options, since ToolOptions::Parse refuses bare words, then runs
// Read, ReadWeapons and the action in that order.
int RunWeaponButtons(CommandContext& context) {
    // The action is the one word without a leading "--" that is no option's value.
    std::vector<std::string> options;
    std::string action;
    for (std::size_t k = 0; k < context.args.size(); ++k) {
        const std::string& arg = context.args[k];
        if (arg.starts_with("--")) {
            options.push_back(arg);
            // Each option but --dry-run takes the next word with it, so "--file a.json create
            // --dry-run" leaves "create" as the action. Another flag without a value would have to
            // be named here as well as in the Parse call, or it would swallow the action. An
            // option at the very end is passed on alone for Parse to report.
            if (arg != "--dry-run" && k + 1 < context.args.size()) options.push_back(context.args[++k]);
        } else if (action.empty()) {
            action = arg;
        } else {
            context.err << "weapon-buttons takes one action, not \"" << action << "\" and \"" << arg << "\"\n";
            return 2;
        }
    }
    const auto parsed = ToolOptions::Parse(options, {"content", "file", "creator"}, context.err, {"dry-run"});
    if (!parsed) return 2;
    // A missing action is an empty string, which is not in the list and so fails here too.
    if (!parsed->Has("file") || !parsed->Has("creator") || std::find(kActions.begin(), kActions.end(), action) == kActions.end()) {
        context.err << "weapon-buttons needs --file, --creator and one of create, rearrange, rearrange-by-price, clear\n";
        return 2;
    }
    RegisterAllTypes();
    std::string error;
    auto file = AuthoredFile::Open(parsed->ContentFolder(), parsed->Get("file"), error);
    if (!file) {
        context.err << error << "\n";
        return 1;
    }
    WeaponButtons buttons(*file, parsed->Get("creator"), context.out, context.err);
    if (!buttons.Read()) return 1;
    // Clearing does not use the weapons, so it works even when the inventory cannot be read.
    if (action != "clear" && !buttons.ReadWeapons(parsed->ContentFolder())) return 1;
    bool done = true;
    if (action == "create") done = buttons.Create();
    if (action == "rearrange") done = buttons.Rearrange(false);
    if (action == "rearrange-by-price") done = buttons.Rearrange(true);
    if (action == "clear") buttons.Clear();
    // A failed action may have changed the JSON in memory already; returning before the commit
    // drops those changes.
    if (!done) return 1;
    return file->Commit(parsed->Has("dry-run"), context.out, context.err);
}

}  // namespace Dorvane::Tools
