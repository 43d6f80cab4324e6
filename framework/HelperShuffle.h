#pragma once
// Helper::Shuffle: in-place Fisher-Yates (Durstenfeld, from the end) over RandomNumber; a list of n
// elements takes exactly n - 1 draws, and fewer than two elements take none.
#include "framework/RandomNumber.h"

#include <cstddef>
#include <utility>

namespace KorvaKit::Utilities::Helper {

template <typename List>
void Shuffle(List& list) {
    const std::size_t n = list.size();
    for (std::size_t k = n; k >= 2; --k) {
        const auto j = static_cast<std::size_t>(RandomNumber::GetNextRandomNumber(static_cast<int>(k)));
        auto saved = std::move(list[j]);
        list[j] = std::move(list[k - 1]);
        list[k - 1] = std::move(saved);
    }
}

}  // namespace KorvaKit::Utilities::Helper
