#pragma once
// The strip of one world's missions between the world's picture and its boss: completed markers, the
// next mission's larger (optionally pulsing) marker, then plain ones. The mission-end screens splice
// the tweens it hands back (Show, Progress, ProgressAsFailed, MoveUp) into their own sequences.
//
// The world to show comes from WorldToShow: past the last mission there is no world of the completed
// count, and the strip then shows the last world with every marker completed.
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/flow/WorldMap.h"
#include "game/ui/menu/SimpleUIAnimation.h"

#include <optional>
#include <string>
#include <vector>


namespace Dorvane {

class LevelManager;
class LevelProgressItem;

class LevelProgressionMap : public engine::Component {
    DORVANE_OBJECT(LevelProgressionMap, engine::Component)

public:
    engine::Ref<engine::Image> m_WorldImage;
    engine::Ref<engine::Image> m_BossImage;
    std::vector<engine::Ref<LevelProgressItem>> m_LevelProgressItems;
    int m_Size = 0;
    engine::Ref<engine::RectTransform> m_Container;
    bool m_AnimateCurrent = false;
    SimpleUIAnimation m_Start;
    SimpleUIAnimation m_MoveUp;
    float m_DelayBeforeMoveUp = 0.0f;
    std::string m_ProgressCompleteSfx;

    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseDuration = 0.5f;

    // The world of a level index, or the last world when the index lies past every world; null only
    // without worlds.
    static const Controllers::WorldMap* WorldToShow(const LevelManager& levels, int levelIndex);

    void Initialize(const Controllers::WorldMap& worldMap);
    engine::Tween Show();
    engine::Tween Progress();
    engine::Tween ProgressAsFailed();
    engine::Tween MoveUp();
    void PreComplete(int count);
    void SetSize(int size) { m_Size = size; }
    int CurrentLevelItemIndex() const { return _currentLevelItemIndex; }

    static void Reflect(engine::TypeBuilder<LevelProgressionMap>& t);

private:
    LevelProgressItem* CurrentItem() const;

    engine::Ref<engine::RectTransform> _rectTransform;
    int _currentLevelItemIndex = 0;
};

}  // namespace Dorvane
