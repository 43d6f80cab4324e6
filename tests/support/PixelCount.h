#pragma once
// Counting a screenshot's pixels inside a box, for the window tests that check what a player sees.
#include "engine/render/ImageFile.h"

#include <cstddef>
#include <functional>

namespace test_support {

struct Pixel {
    int r, g, b;
};

// Pixels of a box (fractions of the width and of the height from the top) that `is` accepts.
inline int CountPixels(const engine::render::ImageData& image, double left, double right, double top, double bottom,
                       const std::function<bool(Pixel)>& is) {
    int n = 0;
    for (int row = static_cast<int>(top * image.height); row < static_cast<int>(bottom * image.height); ++row)
        for (int x = static_cast<int>(left * image.width); x < static_cast<int>(right * image.width); ++x) {
            const auto* p = &image.pixels[static_cast<std::size_t>((row * image.width + x) * 4)];
            n += is({p[0], p[1], p[2]}) ? 1 : 0;
        }
    return n;
}

// The same as a share of the box.
inline double SharePixels(const engine::render::ImageData& image, double left, double right, double top, double bottom,
                          const std::function<bool(Pixel)>& is) {
    const double all = (right - left) * image.width * (bottom - top) * image.height;
    return all > 0 ? CountPixels(image, left, right, top, bottom, is) / all : 0.0;
}

}  // namespace test_support
