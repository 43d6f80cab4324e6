/*
 * Fills a row of markers from a world's data and the player's completed count, then hands out
 * tweens for showing the row, completing or failing the current marker, and moving the row up.
 * Initialize must come before Progress or ProgressAsFailed, as it sets the size and the current
 * index that CurrentItem checks. Which marker looks current comes from the completed count in
 * PreComplete, while the marker that Progress animates comes from the level manager's current
 * level index.
 */
#include "game/ui/menu/LevelProgressionMap.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/VibrationController.h"
#include "game/flow/LevelManager.h"
#include "game/ui/menu/LevelProgressItem.h"

namespace Dorvane {

void LevelProgressionMap::Reflect(engine::TypeBuilder<LevelProgressionMap>& t) {
    t.Field("m_WorldImage", &LevelProgressionMap::m_WorldImage);
    t.Field("m_BossImage", &LevelProgressionMap::m_BossImage);
    t.Field("m_LevelProgressItems", &LevelProgressionMap::m_LevelProgressItems);
    t.Field("m_Size", &LevelProgressionMap::m_Size);
    t.Field("m_Container", &LevelProgressionMap::m_Container);
    t.Field("m_AnimateCurrent", &LevelProgressionMap::m_AnimateCurrent);
    t.Field("m_Start", &LevelProgressionMap::m_Start);
    t.Field("m_MoveUp", &LevelProgressionMap::m_MoveUp);
    t.Field("m_DelayBeforeMoveUp", &LevelProgressionMap::m_DelayBeforeMoveUp);
    t.Field("m_ProgressCompleteSfx", &LevelProgressionMap::m_ProgressCompleteSfx);
}

const Controllers::WorldMap* LevelProgressionMap::WorldToShow(const LevelManager& levels, int levelIndex) {
    if (const Controllers::WorldMap* world = levels.GetWorldMapForLevelIndex(levelIndex)) return world;
    const auto& worlds = levels.WorldMaps();
    return worlds.empty() ? nullptr : &worlds.back();
}

void LevelProgressionMap::Initialize(const Controllers::WorldMap& worldMap) {
    m_Size = worldMap.LevelCount;
    if (m_WorldImage) m_WorldImage->SetSprite(worldMap.MapIcon);
    if (m_BossImage) m_BossImage->SetSprite(worldMap.BossIcon);
    const LevelManager* levels = LevelManager::Instance;
    // Turns the level index into a position on this strip: index 12 in a world that starts at 10
    // gives marker 2. The result can fall outside the strip when the current level belongs to
    // another world, and CurrentItem answers null for that.
    _currentLevelItemIndex = (levels ? levels->CurrentLevelIndex() : 0) - worldMap.WorldStartsAt;

    for (std::size_t i = 0; i < m_LevelProgressItems.size(); ++i) {
        LevelProgressItem* item = m_LevelProgressItems[i].Get();
        if (!item) continue;
        const bool used = static_cast<int>(i) < m_Size;
        // Markers beyond the world's level count are switched off, so one strip can serve worlds
        // of different lengths up to the number of markers it has.
        item->GetObject().SetActive(used);
        if (!used || !levels || !item->m_TypeImage) continue;
        const std::size_t levelIndex = static_cast<std::size_t>(worldMap.WorldStartsAt) + i;
        const auto& all = levels->AllLevelData();
        // A level without data or without an icon leaves the marker's present sprite in place.
        // Sprites are assigned before PreComplete below, because each marker decides there whether
        // to show its icon holder.
        if (levelIndex < all.size() && !all[levelIndex].Icon.empty()) item->m_TypeImage->SetSprite(all[levelIndex].Icon);
    }

    if (m_Container) {
        if (auto* fitter = m_Container->GetObject().GetComponent<engine::ContentSizeFitter>()) fitter->SetEnabled(true);
        if (auto* layout = m_Container->GetObject().GetComponent<engine::HorizontalLayoutGroup>()) layout->SetEnabled(true);
        // Switching markers on and off changes what the row has to arrange, so the layout is
        // rebuilt now and not left to a later pass.
        engine::LayoutRebuilder::ForceRebuild(*m_Container);
    }

    const int completed = levels ? levels->TotalLevelCompleted() : 0;
    // For a world of 5 levels starting at 10, 12 completed levels give 2 completed markers, and 15
    // or more give all 5.
    PreComplete(completed < worldMap.WorldStartsAt + worldMap.LevelCount ? completed - worldMap.WorldStartsAt : worldMap.LevelCount);
}

// Markers below count become completed, the first existing one after them becomes current, and the
// others become normal. A count equal to the size leaves no current marker, and a negative count
// makes the first marker current.
void LevelProgressionMap::PreComplete(int count) {
    bool currentGiven = false;
    for (int i = 0; i < m_Size && i < static_cast<int>(m_LevelProgressItems.size()); ++i) {
        LevelProgressItem* item = m_LevelProgressItems[static_cast<std::size_t>(i)].Get();
        if (!item) continue;
        if (i < count) {
            item->Initialize(ProgressionState::Completed);
        } else if (!currentGiven) {
            currentGiven = true;
            item->Initialize(ProgressionState::Current);
            if (m_AnimateCurrent) {
                engine::Transform& transform = item->GetTransform();
                // A pulse left from an earlier call is found by its target, the transform, and
                // ended before the scale returns to 1. Otherwise two endless tweens would write
                // the same scale, and the new pulse could start from a half-grown marker.
                engine::Tweens::Kill(&transform);
                transform.SetLocalScale(engine::Vec3(1.0f));
                engine::Ref<LevelProgressItem> pulsing(item);
                // One leg takes 0.5 seconds from scale 1 to 1.1, and the yoyo brings it back, so a
                // full pulse lasts one second.
                engine::Tweens::To<float>([pulsing] { return pulsing ? pulsing->GetTransform().LocalScale().x : 1.0f; },
                                          [pulsing](float s) {
                                              if (pulsing) pulsing->GetTransform().SetLocalScale(engine::Vec3(s));
                                          },
                                          kPulseScale, kPulseDuration)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetTarget(&transform)
                    .SetLink(item->Life());
            }
        } else {
            item->Initialize(ProgressionState::Normal);
        }
    }
}

engine::Tween LevelProgressionMap::Show() {
    _rectTransform.Reset(GetObject().GetComponent<engine::RectTransform>());
    GetObject().SetActive(true);
    engine::RectTransform* rect = _rectTransform.Get();
    if (!rect) return {};
    m_Start.Snap(*rect);
    // Zero is written after the snap, so the pop grows from nothing whatever scale the snap left.
    rect->GetTransform().SetLocalScale(engine::Vec3(0.0f));
    engine::Ref<engine::RectTransform> r = _rectTransform;
    engine::Tween pop = engine::Tweens::To<float>([r] { return r ? r->GetTransform().LocalScale().x : 0.0f; },
                                                  [r](float s) {
                                                      if (r) r->GetTransform().SetLocalScale(engine::Vec3(s));
                                                  },
                                                  m_Start.m_Scale, m_Start.m_Duration)
                            .SetEase(m_Start.m_Ease);
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.Append(pop).SetLink(Life());
    return sequence;
}

LevelProgressItem* LevelProgressionMap::CurrentItem() const {
    // The index is checked against both the world's size and the marker list, since either can be
    // the shorter one. A marker slot that is empty also gives null.
    if (_currentLevelItemIndex < 0 || _currentLevelItemIndex >= m_Size ||
        _currentLevelItemIndex >= static_cast<int>(m_LevelProgressItems.size()))
        return nullptr;
    return m_LevelProgressItems[static_cast<std::size_t>(_currentLevelItemIndex)].Get();
}

// The vibration is triggered even if there is no current marker, in which case the returned tween
// is empty. The marker's optional sequence is turned into a plain tween for callers that chain it.
engine::Tween LevelProgressionMap::Progress() {
    KorvaKit::Utilities::VibrationController::PlayLightTrigger();
    LevelProgressItem* item = CurrentItem();
    if (!item) return {};
    auto tween = item->Complete(true, m_ProgressCompleteSfx);
    return tween ? engine::Tween(*tween) : engine::Tween();
}

engine::Tween LevelProgressionMap::ProgressAsFailed() {
    KorvaKit::Utilities::VibrationController::PlayLightTrigger();
    LevelProgressItem* item = CurrentItem();
    if (!item) return {};
    auto tween = item->Failed(true);
    return tween ? engine::Tween(*tween) : engine::Tween();
}

engine::Tween LevelProgressionMap::MoveUp() {
    // MoveUp can be called without Show, so the rect is looked up here if it has not been found
    // yet.
    if (!_rectTransform) _rectTransform.Reset(GetObject().GetComponent<engine::RectTransform>());
    if (!_rectTransform) return {};
    engine::Sequence move = m_MoveUp.Animate(*_rectTransform);
    move.SetDelay(m_DelayBeforeMoveUp);
    return move;
}

}  // namespace Dorvane
