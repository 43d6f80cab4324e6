#pragma once
// What the HUD tests share: the menu tests' world (game types, level manager, counted sounds) with a
// mission's level controller and objectives, and builders for panels made in code.
#include "../menu/MenuTestSupport.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/UIPanel.h"
#include "game/flow/LevelController.h"
#include "game/flow/ObjectiveManager.h"

namespace hud_test {

class HudWorld : public menu_test::MenuWorld {
protected:
    // A world of `sizes` missions per world, `completed` of them done; the mission's controller and its
    // three challenges (complete the level, 2 headshots, 60 % accuracy).
    void Mission(const std::vector<int>& sizes, int completed, bool autoStart = true) {
        SetWorlds(sizes);
        SetCompleted(completed);
        root = &Make("Mission");
        root->SetActive(false);
        level = root->AddComponent<Dorvane::LevelController>();
        level->m_AutoStartMission = autoStart;
        objectives = root->AddComponent<Dorvane::Objectives::ObjectiveManager>();
        using Dorvane::Objectives::ObjectiveType;
        objectives->_currentObjectiveList.m_Objectives = {{ObjectiveType::LevelComplete, 1}, {ObjectiveType::Headshot, 2},
                                                          {ObjectiveType::Accuracy, 60}};
        started = level->OnMissionStarted.Subscribe([this] { ++starts; });
    }
    void Begin() {
        root->SetActive(true);
        ui->SetActive(true);
    }

    // A panel of type T on its own canvas below the HUD root (inactive until Begin).
    template <typename T>
    T& Panel(const std::string& name) {
        if (!ui) {
            ui = &Make("HUD");
            ui->SetActive(false);
            ui->AddComponent<engine::Canvas>();
        }
        // The panel hides and shows its canvas, so the canvas is a child of the panel's object.
        engine::SceneObject& object = Make(name, ui);
        engine::SceneObject& content = Make("Canvas", &object);
        auto* canvas = content.AddComponent<engine::Canvas>();
        auto* group = content.AddComponent<engine::CanvasGroup>();
        T* panel = object.AddComponent<T>();
        panel->m_Canvas.Reset(canvas);
        panel->m_Panel.Reset(group);
        return *panel;
    }
    // Where a panel's widgets go.
    static engine::SceneObject* Content(const KorvaKit::UI::UIPanel& panel) { return &panel.m_Canvas->GetObject(); }
    engine::Button& MakeButton(const std::string& name, engine::SceneObject* parent) {
        engine::SceneObject& object = Make(name, parent);
        object.AddComponent<engine::Image>();
        return *object.AddComponent<engine::Button>();
    }

    engine::SceneObject* root = nullptr;
    engine::SceneObject* ui = nullptr;
    Dorvane::LevelController* level = nullptr;
    Dorvane::Objectives::ObjectiveManager* objectives = nullptr;
    int starts = 0;
    engine::Subscription started;
};

}  // namespace hud_test
