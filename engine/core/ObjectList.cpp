#include "engine/core/ObjectList.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"

#include <cstdlib>

namespace engine {

std::vector<SceneObject*> ObjectList::Snapshot() const {
    std::vector<SceneObject*> out;
    out.reserve(m_items->size());
    for (const auto& item : *m_items) out.push_back(item.get());
    return out;
}

void ObjectList::ChangedWhileIterating(Owner owner) {
    // Our own bug, never content's: the loop would skip or repeat objects.
    log::Error("the {} \"{}\" changed while being iterated; iterate Snapshot() or use DestroyChildren", owner.kind,
               owner.name ? *owner.name : std::string());
    std::abort();
}

}  // namespace engine
