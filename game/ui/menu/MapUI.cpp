/*
 * Numbers the mission cards across the worlds, opens a start panel for a tapped card and scrolls
 * the map to the current world. The first Show sets up the cards and then subscribes to them, in
 * that order because only active cards are subscribed; later calls just scroll. A tap copies the
 * card's number and lock into the start panel's own card, and the panel's start button plays that
 * number. Worlds and chunks are paired by index, so both lists must keep the same order. A
 * separate component shows the icon of the current mission's first weapon class.
 */
#include "game/ui/menu/MapUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "game/flow/LevelManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/menu/MissionHolder.h"

#include <cmath>
#include <functional>

namespace Dorvane {

namespace {

// Walks depth first in child order, a parent before its children, and leaves out the root itself.
// Callers use positions in the result as world or card indices, so the hierarchy order matters.
// Results are appended; callers clear the list first.
template <typename T>
void CollectBelow(engine::SceneObject& root, std::vector<engine::Ref<T>>& out) {
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& object) {
        for (engine::SceneObject* child : object.Children()) {
            if (T* found = child->GetComponent<T>()) out.emplace_back(found);
            walk(*child);
        }
    };
    walk(root);
}

}  // namespace

void MissionHoldersChunk::Reflect(engine::TypeBuilder<MissionHoldersChunk>& t) {
    t.Field("m_WorldNameText", &MissionHoldersChunk::m_WorldNameText);
    t.Field("MissionHolders", &MissionHoldersChunk::MissionHolders);
}

void MissionHoldersChunk::GetMissionHolders() {
    MissionHolders.clear();
    CollectBelow(GetObject(), MissionHolders);
}

void MissionHoldersChunk::SetWorldName(const std::string& worldName) {
    if (m_WorldNameText) m_WorldNameText->SetText(worldName);
}

void MissionHoldersChunk::RebuildLayout() {
    if (auto* rect = GetObject().GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuild(*rect);
}

void MapUI::Reflect(engine::TypeBuilder<MapUI>& t) {
    t.Field("m_Content", &MapUI::m_Content);
    t.Field("m_ScrollDuration", &MapUI::m_ScrollDuration);
    t.Field("m_MapStartMissionUI", &MapUI::m_MapStartMissionUI);
    t.Field("m_MissionHoldersChunks", &MapUI::m_MissionHoldersChunks);
}

void MapUI::Show() {
    UIPanel::Show();
    InitOnce();
    ScrollToProperPosition(false);
}

void MapUI::InitOnce() {
    if (_showedOnce) return;
    InitMissionHolders();
    SubscribeToButtons();
    _showedOnce = true;
}

void MapUI::InitMissionHolders() {
    const LevelManager* levels = LevelManager::Instance;
    if (!levels) return;
    const int completed = levels->TotalLevelCompleted();
    // The number runs on from world to world: after a first world with 5 cards in use, the second
    // begins at mission 6.
    int n = 1;
    const auto& worlds = levels->WorldMaps();
    for (std::size_t w = 0; w < worlds.size() && w < m_MissionHoldersChunks.size(); ++w) {
        MissionHoldersChunk* chunk = m_MissionHoldersChunks[w].Get();
        if (!chunk) continue;
        if (chunk->m_WorldNameText) chunk->m_WorldNameText->SetText(worlds[w].WorldName);
        for (std::size_t j = 0; j < chunk->MissionHolders.size(); ++j) {
            MissionHolder* card = chunk->MissionHolders[j].Get();
            if (!card) continue;
            // A chunk may hold more cards than its world has levels. With LevelCount 3, the cards
            // from index 3 on are hidden and use up no number.
            if (static_cast<int>(j) >= worlds[w].LevelCount) {
                card->GetObject().SetActive(false);
                continue;
            }
            card->GetObject().SetActive(true);
            // Everything up to the next unplayed mission is open. With 4 completed, mission 5 is
            // unlocked (5 < 5 is false) and mission 6 is locked.
            card->Setup(n, completed + 1 < n);
            ++n;
        }
        // Hiding cards changes the chunk's layout, so each chunk is rebuilt before the content
        // that contains them. ScrollToProperPosition reads the resulting positions straight
        // afterwards.
        chunk->RebuildLayout();
    }
    if (m_Content) engine::LayoutRebuilder::ForceRebuild(*m_Content);
}

void MapUI::SubscribeToButtons() {
    // Dropping the old subscriptions first keeps a repeated call from handling one tap twice.
    UnsubscribeFromButtons();
    for (const auto& chunk : m_MissionHoldersChunks) {
        if (!chunk) continue;
        for (const auto& card : chunk->MissionHolders)
            if (card && card->GetObject().ActiveSelf())
                _cardTaps.push_back(card->OnButtonClicked.Subscribe([this](MissionHolder* tapped) { OnMissionButtonClicked(tapped); }));
    }
}

void MapUI::UnsubscribeFromButtons() { _cardTaps.clear(); }

void MapUI::OnDestroy() { UnsubscribeFromButtons(); }

void MapUI::OnMissionButtonClicked(MissionHolder* card) {
    if (!card || card->Locked() || !m_MapStartMissionUI) return;
    // Init has to precede Show, which reads the card's number to choose the button text.
    m_MapStartMissionUI->Init(*card);
    m_MapStartMissionUI->Show();
}

int MapUI::GetCurrentWorldIndex() const {
    const LevelManager* levels = LevelManager::Instance;
    if (!levels || levels->WorldMaps().empty()) return 0;
    const int i = levels->CurrentLevelIndex();
    // The last world starting at or before the current level wins, which relies on ascending
    // starts. With starts 0, 5 and 12, level index 7 gives world 1.
    int found = 0;
    const auto& worlds = levels->WorldMaps();
    for (std::size_t w = 0; w < worlds.size(); ++w)
        if (worlds[w].WorldStartsAt <= i) found = static_cast<int>(w);
    return found;
}

void MapUI::ScrollToProperPosition(bool snap) {
    const int world = GetCurrentWorldIndex();
    // There can be fewer chunks than worlds, so the index is checked against the chunks too.
    if (!m_Content || world < 0 || world >= static_cast<int>(m_MissionHoldersChunks.size())) return;
    MissionHoldersChunk* chunk = m_MissionHoldersChunks[static_cast<std::size_t>(world)].Get();
    auto* chunkRect = chunk ? chunk->GetObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!chunkRect) return;
    // The content moves opposite to the chunk's offset, hence the dropped sign: a chunk at y =
    // -800 gives 800 less the margin.
    const float target = std::fabs(chunkRect->AnchoredPosition().y) - kScrollMargin;
    // The tween holds its own reference and tests it at each step, so content destroyed during the
    // scroll is not touched.
    engine::Ref<engine::RectTransform> content = m_Content;
    const float x = m_Content->AnchoredPosition().x;
    // A scroll still running would compete with the new one for the same y.
    _scroll.Kill();
    _scroll = engine::Tweens::To<float>([content] { return content ? content->AnchoredPosition().y : 0.0f; },
                                        [content, x](float y) {
                                            if (content) content->SetAnchoredPosition({x, y});
                                        },
                                        target, snap ? 0.0f : m_ScrollDuration)
                  .SetLink(Life());
}

void MapUI::GetWorldsMissionWorlds() {
    m_MissionHoldersChunks.clear();
    CollectBelow(GetObject(), m_MissionHoldersChunks);
}

void ShowWeaponIconOfMission::Reflect(engine::TypeBuilder<ShowWeaponIconOfMission>& t) { t.Field("m_Icons", &ShowWeaponIconOfMission::m_Icons); }

void ShowWeaponIconOfMission::Start() {
    const LevelManager* levels = LevelManager::Instance;
    const LevelData* level = levels ? levels->GetCurrentLevelData() : nullptr;
    // The class value serves as the index into m_Icons, so the icons must follow the order of
    // WeaponClass. Without a level or classes, -1 matches no index and all icons go off.
    const int shown = level && !level->WeaponClasses.empty() ? static_cast<int>(level->WeaponClasses.front()) : -1;
    for (std::size_t i = 0; i < m_Icons.size(); ++i)
        if (m_Icons[i]) m_Icons[i]->SetActive(static_cast<int>(i) == shown);
}

}  // namespace Dorvane

namespace Dorvane::UI {

void MapStartMissionUI::Reflect(engine::TypeBuilder<MapStartMissionUI>& t) {
    t.Field("m_MissionHolder", &MapStartMissionUI::m_MissionHolder);
    t.Field("m_ClosedButton", &MapStartMissionUI::m_ClosedButton);
    t.Field("m_MissionStartButton", &MapStartMissionUI::m_MissionStartButton);
    t.Field("m_StartMissionText", &MapStartMissionUI::m_StartMissionText);
}

void MapStartMissionUI::Init(const MissionHolder& card) {
    // Only the number and the lock are taken over; the tapped card itself is not kept.
    if (m_MissionHolder) m_MissionHolder->Setup(card.LevelNumber(), card.Locked());
}

void MapStartMissionUI::Show() {
    UIPanel::Show();
    const LevelManager* levels = LevelManager::Instance;
    if (!levels || !m_StartMissionText || !m_MissionHolder) return;
    // With 4 missions completed, mission 5 reads "Start Mission" and mission 4 reads "Replay".
    m_StartMissionText->SetText(levels->TotalLevelCompleted() < m_MissionHolder->LevelNumber() ? "Start Mission" : "Replay");
}

// The buttons respond only once the panel is fully shown. Clearing the listeners first prevents a
// second show from doubling them, but it also removes any that other code added.
void MapStartMissionUI::OnShowCompleted() {
    UIPanel::OnShowCompleted();
    if (m_MissionStartButton) {
        m_MissionStartButton->OnClick.RemoveAllListeners();
        m_MissionStartButton->OnClick.AddListener(Life(), [this] { OnMissionStartButtonClick(); });
    }
    if (m_ClosedButton) {
        m_ClosedButton->OnClick.RemoveAllListeners();
        m_ClosedButton->OnClick.AddListener(Life(), [this] { OnCloseButtonClicked(); });
    }
}

void MapStartMissionUI::Hide() {
    // Listeners go as soon as hiding begins, so a tap during the closing animation starts nothing.
    UIPanel::Hide();
    if (m_MissionStartButton) m_MissionStartButton->OnClick.RemoveAllListeners();
    if (m_ClosedButton) m_ClosedButton->OnClick.RemoveAllListeners();
}

void MapStartMissionUI::OnMissionStartButtonClick() {
    AudioManager::ButtonClick();
    if (LevelManager* levels = LevelManager::Instance; levels && m_MissionHolder) levels->PlayLevel(m_MissionHolder->LevelNumber());
}

void MapStartMissionUI::OnCloseButtonClicked() {
    AudioManager::ButtonClick();
    Hide();
}

}  // namespace Dorvane::UI
