// A check over the shipped content: every button (every selectable) of every template and scene can be
// touched. Each entry is shown on its own with everything in it switched on, at a portrait and a
// landscape phone screen; some on-screen point of the button must have it as the pointer ray's top hit.
#include "engine/assets/AssetSystem.h"
#include "engine/assets/ContentCatalog.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/GameModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ScreenSize {
    const char* name;
    engine::Vec2 pixels;
};

constexpr ScreenSize kScreens[] = {{"portrait", {540.0f, 960.0f}}, {"landscape", {960.0f, 540.0f}}};

void Walk(engine::SceneObject& object, const std::function<void(engine::SceneObject&)>& visit) {
    visit(object);
    const std::vector<engine::SceneObject*> children = object.Children().Snapshot();
    for (engine::SceneObject* child : children) Walk(*child, visit);
}

// Shows the whole tree, hidden panels included, as a window looks when it is open.
void ShowEverything(engine::SceneObject& root) {
    Walk(root, [](engine::SceneObject& object) {
        object.SetActive(true);
        for (const auto& component : object.Components()) {
            if (auto* group = dynamic_cast<engine::CanvasGroup*>(component.get())) {
                group->SetAlpha(1.0f);
                group->SetBlocksRaycasts(true);
                group->SetInteractable(true);
            }
            if (dynamic_cast<engine::Canvas*>(component.get()) || dynamic_cast<engine::Graphic*>(component.get()) ||
                dynamic_cast<engine::Selectable*>(component.get()))
                component->SetEnabled(true);
        }
    });
}

engine::Selectable* SelectableOf(engine::SceneObject* object) {
    for (; object; object = object->Parent())
        if (auto* selectable = object->GetComponent<engine::Selectable>()) return selectable;
    return nullptr;
}

// A point of the button on screen whose top hit belongs to it, if there is one.
bool Reachable(const engine::UISystem& ui, engine::Selectable& button, engine::Vec2 screen) {
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect) return false;
    const engine::UiRect area = rect->ScreenRect().Intersect(engine::UiRect(0.0f, 0.0f, screen.x, screen.y));
    if (area.width < 1.0f || area.height < 1.0f) return false;
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            const engine::Vec2 point{area.x + 0.5f + (area.width - 1.0f) * static_cast<float>(i) / kSteps,
                                     area.y + 0.5f + (area.height - 1.0f) * static_cast<float>(j) / kSteps};
            if (SelectableOf(ui.RaycastTop(point).object) == &button) return true;
        }
    return false;
}

struct Entry {
    engine::ContentKind kind;
    std::string key;
};

std::vector<Entry> ShippedEntries() {
    engine::testing::Harness h;
    std::vector<Entry> entries;
    for (const engine::CatalogEntry& entry : h.Assets().Catalog().Entries())
        if (entry.kind == engine::ContentKind::Scene || entry.kind == engine::ContentKind::Template)
            entries.push_back({entry.kind, entry.key});
    return entries;
}

class ShippedButtons : public ::testing::Test {
protected:
    ShippedButtons() {
        static const bool registered = [] {
            Dorvane::RegisterGameTypes();
            return true;
        }();
        (void)registered;
    }
};

TEST_F(ShippedButtons, EveryButtonIsReachableAtPortraitAndLandscapeSizes) {
    const std::vector<Entry> entries = ShippedEntries();
    ASSERT_FALSE(entries.empty());
    int buttonsChecked = 0;
    for (const Entry& entry : entries) {
        for (const ScreenSize& screen : kScreens) {
            SCOPED_TRACE(entry.key + " at " + screen.name);
            engine::LogCapture log;  // entries shown alone complain about what the rest of the game provides
            engine::ResetAllStatics();
            auto h = std::make_unique<engine::testing::Harness>();
            std::vector<engine::SceneObject*> own;
            if (entry.kind == engine::ContentKind::Scene) {
                engine::Scene& scene = h->LoadScene(entry.key);
                own = scene.RootObjects().Snapshot();
            } else if (engine::SceneObject* object = h->Assets().Instantiate(entry.key)) {
                own.push_back(object);
            }
            // What the entry brought along (the boot scene's persistent objects) stays out of the way.
            for (engine::Scene* scene : h->GetWorld().Scenes())
                for (engine::SceneObject* root : scene->RootObjects().Snapshot())
                    if (std::find(own.begin(), own.end(), root) == own.end()) root->SetActive(false);
            auto* ui = h->GetWorld().GetSystem<engine::UISystem>();
            ASSERT_NE(ui, nullptr);
            ui->SetScreenSize(screen.pixels);
            std::vector<engine::Selectable*> buttons;
            for (engine::SceneObject* root : own) {
                if (root->DestroyRequested()) continue;
                ShowEverything(*root);
                Walk(*root, [&](engine::SceneObject& object) {
                    for (engine::Selectable* s : object.GetComponents<engine::Selectable>()) buttons.push_back(s);
                });
            }
            ui->UpdateLayout();
            for (engine::Selectable* button : buttons) {
                ++buttonsChecked;
                EXPECT_TRUE(Reachable(*ui, *button, screen.pixels)) << button->GetObject().Path() << " cannot be touched";
            }
            h.reset();
            engine::ResetAllStatics();
        }
    }
    EXPECT_GT(buttonsChecked, 0);
}

}  // namespace
