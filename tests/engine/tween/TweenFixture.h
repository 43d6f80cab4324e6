#pragma once
// A manager made current for the test, with frame stepping on both clocks.
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing_tween {

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() { TweenManager::SetCurrent(&manager); }
    ~TweenFixture() override { TweenManager::SetCurrent(nullptr); }

    // `frames` updates of `dt` on both clocks.
    void Run(int frames, float dt = 0.125f) {
        for (int i = 0; i < frames; ++i) manager.Update(dt, dt);
    }
    Tween FloatTo(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }

    TweenManager manager;
    std::vector<std::string> events;
};

}  // namespace engine::testing_tween
