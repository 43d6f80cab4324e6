#pragma once
// The card of one mission: "MISSION n", its picture, a brief (location, weapon, enemy level), its reward,
// its challenge stars and a lock. The level selection screen, the mission map and its start pop-up all
// use it. MissionHolder3D is the optional card of the menu's 3D scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace Dorvane {

struct LevelData;
class Star;

class MissionHolder : public engine::Component {
    DORVANE_OBJECT(MissionHolder, engine::Component)

public:
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::RectTransform> RectTransform;
    engine::Ref<engine::Image> m_LevelImage;
    std::vector<engine::Ref<Star>> m_Stars;
    engine::Ref<engine::Text> m_LevelNumberLabel;
    engine::Ref<engine::Image> m_Locked;
    engine::Ref<engine::Text> m_MissionBrief;
    engine::Ref<engine::Text> m_RewardText;

    engine::Event<MissionHolder, MissionHolder*> OnButtonClicked;

    // The card of mission `levelNumber` (1-based). Cards with a brief get their stars, lock and tap
    // whatever the completed count; only the enemy level waits for a first completed mission.
    void Setup(int levelNumber, bool locked);
    void OnButtonClickedInvoked();
    const LevelData* GetLevelData() const { return _levelData; }
    int LevelNumber() const;
    bool Locked() const { return _locked; }

    void Awake() override;

    static void Reflect(engine::TypeBuilder<MissionHolder>& t);

    // "Location: ...\nWeapon: ...[\nEnemy Level: <sprite=1>...]"
    static std::string BriefText(int levelNumber);

private:
    const LevelData* _levelData = nullptr;
    int _levelNumber = 0;
    bool _locked = false;
};

class MissionHolder3D : public engine::Component {
    DORVANE_OBJECT(MissionHolder3D, engine::Component)

public:
    engine::Ref<engine::Text> m_MissionNoTxt;
    engine::Ref<engine::Text> m_BriefTxt;
    engine::Ref<engine::Text> m_EnemyLevelTxt;
    engine::Ref<engine::Text> m_RewardTxt;
    engine::Ref<engine::Canvas> m_TwoXCanvas;
    engine::Ref<engine::Image> m_Thumbnail;

    void Setup(int levelNumber);

    static void Reflect(engine::TypeBuilder<MissionHolder3D>& t);
};

}  // namespace Dorvane
