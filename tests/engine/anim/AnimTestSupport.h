/*
 * Gives animation tests a ready object and lets them drive it by hand. The fixture puts an
 * Animator and an EventLog on one object, Use builds a controller from JSON text and hands the
 * animator a pointer to it, and Step advances that animator directly instead of updating the
 * world. Tests then read the outcome from the current state's name and from the logged events.
 */
#pragma once
// A world with the animation system, one animated object and a controller built from JSON text.
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace animtest {

inline std::unique_ptr<engine::AnimatorController> Controller(const char* json) {
    return engine::AnimatorController::Load(engine::Json::parse(json), "test.controller.json");
}

// Records every animation event it receives as "name@int".
class EventLog : public engine::Component, public engine::IAnimationEventReceiver {
    DORVANE_OBJECT(EventLog, engine::Component)
public:
    void OnAnimationEvent(const engine::AnimationEvent& e) override {
        names.push_back(e.functionName + "@" + std::to_string(e.intParameter));
    }
    // Compares the whole entry, so "Fire@2" does not count an event Fire that carried 3.
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& s : names) n += s == entry ? 1 : 0;
        return n;
    }
    std::vector<std::string> names;
};

class AnimatorFixture : public ::testing::Test {
protected:
    AnimatorFixture() {
        engine::RegisterAnimTypes();
        system = &engine::AnimationSystem::Install(world);
        object = &world.CreateObject("Arms");
        animator = object->AddComponent<engine::Animator>();
        log = object->AddComponent<EventLog>();
    }
    void Use(const char* json) {
        // The fixture owns the controller, since the animator receives just the raw pointer.
        controller = Controller(json);
        animator->SetController(controller.get());
    }
    // Steps the animator alone, `frames` times by `dt`.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) animator->Advance(dt);
    }
    std::string Current(int layer = 0) const {
        auto info = animator->GetCurrentStateInfo(layer);
        return info.name ? *info.name : std::string("<none>");
    }

    engine::World world;
    engine::AnimationSystem* system = nullptr;
    engine::SceneObject* object = nullptr;
    engine::Animator* animator = nullptr;
    EventLog* log = nullptr;
    std::unique_ptr<engine::AnimatorController> controller;
};

}  // namespace animtest
