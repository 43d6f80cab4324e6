#pragma once
// Collection helpers of the weapon's part code.
#include "engine/core/SceneObject.h"

#include <vector>

namespace Tessaly::Brackwell {

struct UtilitiesWeapons {
    // Hides every element's object, then shows the one at `index` and returns it; none for an empty
    // list or an index outside it.
    template <typename T>
    static T* SelectAndSetActive(const std::vector<T*>& elements, int index) {
        if (elements.empty()) return nullptr;
        for (T* element : elements)
            if (element) element->GetObject().SetActive(false);
        if (index < 0 || index >= static_cast<int>(elements.size())) return nullptr;
        T* chosen = elements[static_cast<std::size_t>(index)];
        if (!chosen) return nullptr;
        chosen->GetObject().SetActive(true);
        return chosen;
    }
};

struct Loops {
    template <typename Collection, typename Action>
    static void ForEach(const Collection& collection, Action&& action) {
        for (const auto& element : collection) action(element);
    }
};

}  // namespace Tessaly::Brackwell
