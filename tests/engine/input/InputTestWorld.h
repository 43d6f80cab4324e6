#pragma once
// A world with an input system fed by a scripted source; Step() runs one 60 fps frame.
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RegisterInputTypes.h"
#include "engine/input/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace dorvane_test {

class InputTestWorld : public ::testing::Test {
public:
    InputTestWorld() {
        engine::RegisterInputTypes();
        world.CreateScene("Input");
        input = &world.AddSystem<engine::InputSystem>(world);
        input->SetScreen(800, 600);
        script = std::make_shared<engine::ScriptedInputSource>();
        input->AddSource(script);
    }
    // The frame number the next Step() runs (the world counts from 1).
    std::int64_t NextFrame() const { return const_cast<engine::World&>(world).GetTime().FrameCount() + 1; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }

    engine::World world;
    engine::InputSystem* input = nullptr;
    std::shared_ptr<engine::ScriptedInputSource> script;
};

}  // namespace dorvane_test
