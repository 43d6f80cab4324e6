// A check over the shipped content: every button (every selectable) of every template and scene can be
// touched. Each entry is shown on its own with everything in it switched on, at a portrait and a
// landscape phone screen; some on-screen point of the button must have it as the pointer ray's top hit.
// An entry of several panels (a menu's screens) shows one panel at a time with everything that is not a
// panel: a panel's button must be reachable with its own panel up, any other button with some panel
// up. A button in a scroll view is scrolled into the middle of the view first, as a player would.
// Objects the content leaves switched off are alternatives that the screen shows one at a time (a class's
// page, an attachment tab, buy or equip on one spot): a button is checked with the switched-off objects
// it lies in taking touches and the other ones letting them through. Running animations are completed
// first, so widgets that pop in stand at their full size.
#include "engine/assets/AssetSystem.h"
#include "engine/assets/ContentCatalog.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "framework/UIPanel.h"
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
        // A panel that slides or pops in stands where its show ends.
        for (auto* panel : object.GetComponents<KorvaKit::UI::UIPanel>()) {
            if (engine::RectTransform* rect = panel->PanelRect()) rect->SetAnchoredX(0.0f);
            if (panel->m_PopRect) panel->m_PopRect->GetTransform().SetLocalScale(engine::Vec3(1.0f));
        }
        // A widget that pops in stands at its full size.
        if (object.GetComponent<engine::RectTransform>() && object.GetTransform().LocalScale() == engine::Vec3(0.0f))
            object.GetTransform().SetLocalScale(engine::Vec3(1.0f));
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

// Moves the content of every scroll view above the button so that the button sits in the view's middle.
void ScrollIntoView(engine::Selectable& button) {
    auto* rect = button.GetComponent<engine::RectTransform>();
    for (engine::SceneObject* o = button.GetObject().Parent(); o && rect; o = o->Parent()) {
        auto* scroll = o->GetComponent<engine::ScrollRect>();
        if (!scroll || !scroll->Content() || !scroll->Viewport()) continue;
        const engine::UiRect view = scroll->Viewport()->ScreenRect();
        const engine::UiRect at = rect->ScreenRect();
        const float dy = (view.y + view.height * 0.5f) - (at.y + at.height * 0.5f);
        const engine::Vec2 p = scroll->Content()->AnchoredPosition();
        // Both grow upwards; the content moves in canvas units.
        const float scale = view.height > 0.0f && scroll->Viewport()->Height() > 0.0f ? scroll->Viewport()->Height() / view.height : 1.0f;
        scroll->Content()->SetAnchoredPosition({p.x, p.y + dy * scale});
    }
}

// The panels' canvases: each is shown alone in its own view.
std::vector<engine::SceneObject*> PanelCanvases(engine::SceneObject& root) {
    std::vector<engine::SceneObject*> canvases;
    Walk(root, [&](engine::SceneObject& object) {
        for (auto* panel : object.GetComponents<KorvaKit::UI::UIPanel>())
            if (panel->m_Canvas) canvases.push_back(&panel->m_Canvas->GetObject());
    });
    return canvases;
}

engine::SceneObject* OwnPanel(engine::SceneObject& object, const std::vector<engine::SceneObject*>& canvases) {
    for (engine::SceneObject* o = &object; o; o = o->Parent())
        if (std::find(canvases.begin(), canvases.end(), o) != canvases.end()) return o;
    return nullptr;
}

// Where the button is on screen and what its middle hits instead.
std::string WhatCovers(const engine::UISystem& ui, engine::Selectable& button) {
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect) return " (no rect)";
    const engine::UiRect a = rect->ScreenRect();
    const engine::SceneObject* hit = ui.RaycastTop({a.x + a.width / 2, a.y + a.height / 2}).object;
    return " (at " + std::to_string(a.x) + ", " + std::to_string(a.y) + ", size " + std::to_string(a.width) + " x " +
           std::to_string(a.height) + "; its middle hits " + (hit ? hit->Path() : std::string("nothing")) + ")";
}

struct Entry {
    engine::ContentKind kind;
    std::string key;
};

// The switched-off objects a button lies in (itself included).
std::vector<engine::SceneObject*> HiddenChain(engine::SceneObject& button, const std::vector<engine::SceneObject*>& hidden) {
    std::vector<engine::SceneObject*> chain;
    for (engine::SceneObject* o = &button; o; o = o->Parent())
        if (std::find(hidden.begin(), hidden.end(), o) != hidden.end()) chain.push_back(o);
    return chain;
}

// Lets touches through every switched-off object but those of `chain` (a canvas group on each).
void LetTouchesThrough(const std::vector<engine::SceneObject*>& hidden, const std::vector<engine::SceneObject*>& chain) {
    for (engine::SceneObject* o : hidden) {
        auto* group = o->GetComponent<engine::CanvasGroup>();
        if (!group) group = o->AddComponent<engine::CanvasGroup>();
        group->SetBlocksRaycasts(std::find(chain.begin(), chain.end(), o) != chain.end());
    }
}

std::vector<Entry> ShippedEntries() {
    engine::testing::Harness h;
    std::vector<Entry> entries;
    for (const engine::CatalogEntry& entry : h.Assets().Catalog().Entries())
        if (entry.kind == engine::ContentKind::Scene || entry.kind == engine::ContentKind::Template)
            entries.push_back({entry.kind, entry.key});
    return entries;
}

// The walk loads every shipped scene and template twice over: it is cut into shards that ctest runs side
// by side. Every entry belongs to exactly one shard.
constexpr int kShards = 6;

class ShippedButtons : public ::testing::TestWithParam<int> {
protected:
    ShippedButtons() {
        static const bool registered = [] {
            Dorvane::RegisterGameTypes();
            return true;
        }();
        (void)registered;
    }
};

TEST_P(ShippedButtons, EveryButtonIsReachableAtPortraitAndLandscapeSizes) {
    const std::vector<Entry> all = ShippedEntries();
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (static_cast<int>(i % kShards) == GetParam()) entries.push_back(all[i]);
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
            std::vector<engine::SceneObject*> canvases;
            std::vector<engine::SceneObject*> hidden;
            for (engine::SceneObject* root : own) {
                if (root->DestroyRequested()) continue;
                Walk(*root, [&](engine::SceneObject& object) {
                    if (!object.ActiveSelf() && object.GetComponent<engine::RectTransform>() && object.Parent()) hidden.push_back(&object);
                });
            }
            for (engine::SceneObject* root : own) {
                if (root->DestroyRequested()) continue;
                ShowEverything(*root);
                for (engine::SceneObject* c : PanelCanvases(*root)) canvases.push_back(c);
                Walk(*root, [&](engine::SceneObject& object) {
                    for (engine::Selectable* s : object.GetComponents<engine::Selectable>()) buttons.push_back(s);
                });
            }
            engine::Tweens::KillAll(true);
            for (engine::SceneObject* root : own)
                if (!root->DestroyRequested()) ShowEverything(*root);
            // One view with everything, or one per panel when there are several.
            std::vector<engine::SceneObject*> views = canvases.size() > 1 ? canvases : std::vector<engine::SceneObject*>{nullptr};
            std::vector<bool> reached(buttons.size(), false);
            for (engine::SceneObject* view : views) {
                if (view) {
                    for (engine::SceneObject* c : canvases) c->SetActive(c == view);
                    // Switching the view on runs the screens' enable code, which may switch parts off or
                    // start their pop-ins: everything is shown again, at its end pose.
                    ShowEverything(*view);
                    engine::Tweens::KillAll(true);
                    ShowEverything(*view);
                }
                ui->UpdateLayout();
                for (std::size_t i = 0; i < buttons.size(); ++i) {
                    engine::SceneObject* panel = OwnPanel(buttons[i]->GetObject(), canvases);
                    if (view && panel && panel != view) continue;
                    LetTouchesThrough(hidden, HiddenChain(buttons[i]->GetObject(), hidden));
                    ScrollIntoView(*buttons[i]);
                    ui->UpdateLayout();
                    if (Reachable(*ui, *buttons[i], screen.pixels)) reached[i] = true;
                }
            }
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                ++buttonsChecked;
                EXPECT_TRUE(reached[i]) << buttons[i]->GetObject().Path() << " cannot be touched" << WhatCovers(*ui, *buttons[i]);
            }
            h.reset();
            engine::ResetAllStatics();
        }
    }
    EXPECT_GT(buttonsChecked, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, ShippedButtons, ::testing::Range(0, kShards));

}  // namespace
