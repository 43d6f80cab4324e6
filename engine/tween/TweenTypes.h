#pragma once
// Small types shared by the tween handles, the manager and the tween kinds.
#include "engine/base/Math.h"

#include <concepts>
#include <cstdint>

namespace engine {

// How a tween with more than one loop starts its next loop.
enum class LoopType {
    Restart,      // jump back to the start value
    Yoyo,         // play backwards, then forwards again
    Incremental,  // carry on from the end value by the same change (sequences treat it as Restart)
};

// The value types a getter/setter tween can drive.
template <typename T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec2> ||
                    std::same_as<T, Vec3> || std::same_as<T, Vec4> || std::same_as<T, Color> ||
                    std::same_as<T, Quat>;

namespace detail {

// Names one tween: the manager's registry entry and the tween's slot, both generation-checked, so a
// handle to a killed tween or to a destroyed manager resolves to nothing. Generation 0 is never issued.
struct TweenKey {
    std::uint32_t manager = 0;
    std::uint32_t managerGeneration = 0;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const TweenKey&, const TweenKey&) = default;
};

}  // namespace detail
}  // namespace engine
