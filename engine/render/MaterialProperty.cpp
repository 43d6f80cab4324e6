/*
 * Interns property names: a name's id is its index in one process-wide table, guarded by a mutex.
 * Entries are never removed, so ids and returned name references stay good.
 */
#include "engine/render/MaterialProperty.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
struct Interned {
    std::mutex mutex;
    // The first four must match the constants in MaterialProperties. names must also be declared
    // before ids, whose keys are views into these strings.
    std::deque<std::string> names{"_Color", "_OverrideAlbedo", "_Saturation", "_MainTex"};  // in id order
    std::unordered_map<std::string_view, int> ids{{names[0], 0}, {names[1], 1}, {names[2], 2}, {names[3], 3}};
};
Interned& Table() {
    static Interned table;
    return table;
}
}  // namespace

PropertyId PropertyId::Of(std::string_view name) {
    Interned& t = Table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.ids.find(name); it != t.ids.end()) return PropertyId(it->second);
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);  // a deque keeps the views into earlier names valid
    t.ids.emplace(t.names.back(), id);
    return PropertyId(id);
}

const std::string& PropertyId::Name() const {
    static const std::string none;
    Interned& t = Table();
    std::lock_guard lock(t.mutex);
    // A default id (-1) gives the empty string.
    return m_value >= 0 && static_cast<std::size_t>(m_value) < t.names.size() ? t.names[static_cast<std::size_t>(m_value)] : none;
}

}  // namespace engine
