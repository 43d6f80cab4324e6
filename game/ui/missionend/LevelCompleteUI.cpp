/*
 * Presents a victory banner when the level manager reports a win, and separately lets a button
 * move on to another scene. The win event calls Show, which opens the panel and starts two
 * independent tweens, one for position and one for opacity, both tied to the banner's life.
 * NextButton shares no state with the panel: it lists the catalogue's scenes, finds the active one
 * and loads its successor.
 */
#include "game/ui/missionend/LevelCompleteUI.h"

#include "engine/assets/AssetSystem.h"
#include "engine/assets/ContentCatalog.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/SceneLoader.h"
#include "game/flow/LevelManager.h"

namespace Dorvane::UI {

namespace {
// A curve without keys falls back to linear easing. The curve is captured by value, so the easing
// does not depend on the component that supplied it.
engine::EaseCurve CurveEase(const engine::AnimationCurve& curve) {
    if (curve.Keys().empty()) return [](float t) { return t; };
    return [curve](float t) { return curve.Evaluate(t); };
}
}  // namespace

void LevelCompleteUI::Reflect(engine::TypeBuilder<LevelCompleteUI>& t) {
    t.Field("m_VictoryPrompt", &LevelCompleteUI::m_VictoryPrompt)
        .Field("m_VictoryPromptMovementAmount", &LevelCompleteUI::m_VictoryPromptMovementAmount)
        .Field("m_MoveCurve", &LevelCompleteUI::m_MoveCurve)
        .Field("m_FadeCurve", &LevelCompleteUI::m_FadeCurve)
        .Field("m_VictoryPromptDuration", &LevelCompleteUI::m_VictoryPromptDuration)
        .Field("m_NextButton", &LevelCompleteUI::m_NextButton);
}

void LevelCompleteUI::Start() {
    if (m_NextButton) m_NextButton->OnClick.AddListener(Life(), [this] { OnNextButtonClicked(); });
    // The handler holds a bare this, so the subscription is kept in a member and dropped in
    // OnDestroy. If no level manager exists at Start, no win event will open this panel.
    if (LevelManager* levels = LevelManager::Instance) levelComplete = levels->OnLevelComplete.Subscribe([this] { Show(); });
}

void LevelCompleteUI::OnDestroy() {
    levelComplete = {};
    UIPanel::OnDestroy();
}

void LevelCompleteUI::Show() {
    UIPanel::Show();
    ShowVictoryPrompt();
}

void LevelCompleteUI::ShowVictoryPrompt() {
    engine::CanvasGroup* banner = m_VictoryPrompt.Get();
    if (!banner) return;
    if (auto* rect = banner->GetObject().GetComponent<engine::RectTransform>()) {
        // Set before the tween, whose getter reads this position. By default the banner travels
        // from -700 to 700, passing its anchor on the way.
        rect->SetAnchoredX(-m_VictoryPromptMovementAmount);
        engine::Ref<engine::RectTransform> r(rect);
        engine::Tweens::To<float>([r] { return r ? r->AnchoredPosition().x : 0.0f; },
                                  [r](float x) {
                                      if (r) r->SetAnchoredX(x);
                                  },
                                  m_VictoryPromptMovementAmount, m_VictoryPromptDuration)
            .SetEase(CurveEase(m_MoveCurve))
            .SetLink(banner->Life());
    }
    // The fade stands outside the RectTransform test, so a banner that cannot slide still fades
    // in.
    banner->SetAlpha(0.0f);
    engine::Ref<engine::CanvasGroup> group(banner);
    engine::Tweens::To<float>([group] { return group ? group->Alpha() : 1.0f; },
                              [group](float a) {
                                  if (group) group->SetAlpha(a);
                              },
                              1.0f, m_VictoryPromptDuration)
        .SetEase(CurveEase(m_FadeCurve))
        .SetLink(banner->Life());
}

void NextButton::Awake() {
    _button.Reset(GetObject().GetComponent<engine::Button>());
    if (_button) _button->OnClick.AddListener(Life(), [this] { RestartGame(); });
}

// Listeners go first, so a second press during the asynchronous load cannot start another. Running
// tweens are then killed before their targets are unloaded with the scene.
void NextButton::RestartGame() {
    if (_button) _button->OnClick.RemoveAllListeners();
    engine::Tweens::KillAll();
    engine::World& world = GetWorld();
    engine::AssetSystem& assets = engine::Assets(world);
    std::vector<std::string> scenes;
    // Only scene entries are kept, so the positions below count scenes and not all catalogue
    // entries.
    for (const engine::CatalogEntry& entry : assets.Catalog().Entries())
        if (entry.kind == engine::ContentKind::Scene) scenes.push_back(entry.key);
    if (scenes.empty()) return;
    // Stays -1 when there is no active scene or its name is not in the list, which makes the next
    // position 0, the first scene.
    int current = -1;
    if (const engine::Scene* active = world.ActiveScene())
        for (std::size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i] == active->Name()) current = static_cast<int>(i);
    const int next = NextBuildIndex(current, static_cast<int>(scenes.size()));
    // The loader is given the position and the asset system the key, both taken from the same
    // list.
    if (auto* loader = KorvaKit::SceneLoading::SceneLoader::Instance) loader->LoadSceneAsync(next);
    else assets.LoadSceneAsync(scenes[static_cast<std::size_t>(next)]);
}

}  // namespace Dorvane::UI
