#pragma once
// A weighted random pick that data can embed. Elements are walked lightest first (equal weights keep
// their list order); each element is picked in proportion to its weight, and weight 0 is never picked.
// The list draws from its own generator, seeded from _randomSeed, so a given seed replays the same
// sequence of picks.
#include "engine/reflect/Reflect.h"
#include "framework/RandomNumber.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace KorvaKit::Utilities {

template <typename T>
struct WeightedElement {
    T Element{};
    int Weight = 0;

    static void Reflect(engine::TypeBuilder<WeightedElement>& t) {
        t.Field("Element", &WeightedElement::Element);
        t.Field("Weight", &WeightedElement::Weight);
    }
};

template <typename T>
class WeightedList {
public:
    int _randomSeed = 0;
    std::vector<WeightedElement<T>> m_Elements;

    void SetSeed(int seed) {
        _randomSeed = seed;
        generator.reset();
    }
    void SetSeed(const std::string& seed) { SetSeed(static_cast<int>(RandomNumber::HashSeed(seed))); }

    int TotalWeight() const {
        long long total = 0;
        for (const auto& e : m_Elements) total += e.Weight;
        return static_cast<int>(std::clamp<long long>(total, 0, 0x7fffffff));
    }

    // One element's value; the type's default value when the list is empty or weighs nothing.
    T GetRandom() {
        const int total = TotalWeight();
        if (total <= 0) return T{};
        if (!generator) generator.emplace(static_cast<std::uint32_t>(_randomSeed));
        return Select(std::uniform_int_distribution<int>(0, total - 1)(*generator));
    }

    // The value that a draw of `r` in [0, TotalWeight()) selects.
    T Select(int r) const {
        std::vector<const WeightedElement<T>*> ordered;
        ordered.reserve(m_Elements.size());
        for (const auto& e : m_Elements) ordered.push_back(&e);
        std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->Weight < b->Weight; });
        long long running = 0;
        for (const auto* e : ordered) {
            running += e->Weight;
            if (r < running) return e->Element;
        }
        return T{};
    }

    static void Reflect(engine::TypeBuilder<WeightedList>& t) {
        t.Field("_randomSeed", &WeightedList::_randomSeed);
        t.Field("m_Elements", &WeightedList::m_Elements);
    }

private:
    // Created from _randomSeed at the first pick after a seed change, then advanced by every pick.
    std::optional<std::mt19937> generator;
};

}  // namespace KorvaKit::Utilities
