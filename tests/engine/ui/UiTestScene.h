#pragma once
// A world with a UI system and one 800×600 overlay canvas, and a helper that adds rect elements.
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvane_test {

class UiTestScene : public ::testing::Test {
public:
    UiTestScene() {
        world.CreateScene("Ui");
        ui = &world.AddSystem<engine::UISystem>(world);
        ui->SetScreenSize({800.0f, 600.0f});
        canvasObject = &world.CreateObject("Canvas");
        canvasRect = canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    // An element under `parent` (default: the canvas) with centre anchors unless given.
    engine::RectTransform& Element(const std::string& name, engine::Vec2 position, engine::Vec2 size,
                                   engine::SceneObject* parent = nullptr, engine::Vec2 anchorMin = {0.5f, 0.5f},
                                   engine::Vec2 anchorMax = {0.5f, 0.5f}, engine::Vec2 pivot = {0.5f, 0.5f}) {
        engine::SceneObject& object = world.CreateObject(name, parent ? parent : canvasObject);
        auto* rect = object.AddComponent<engine::RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return *rect;
    }

    // A pointer frame: each state is sent as the input module would send it.
    void Pointer(engine::Vec2 position, bool down, int id = 0, bool hover = false) {
        ui->ProcessPointers({engine::PointerState{id, position, down, hover, {}}});
    }
    void Tap(engine::Vec2 position) {
        Pointer(position, true);
        Pointer(position, false);
        ui->ProcessPointers({});
    }
    void Frame() { world.Frame(1.0 / 60.0); }

    engine::World world;
    engine::UISystem* ui = nullptr;
    engine::SceneObject* canvasObject = nullptr;
    engine::RectTransform* canvasRect = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace dorvane_test
