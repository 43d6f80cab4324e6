/*
 * Fills mission cards from the level list that LevelManager holds. MissionHolder::Setup turns a
 * 1-based mission number into a list index, keeps a pointer to that level, writes texts, picture,
 * stars and lock, and wires the button, whose tap goes out through OnButtonClicked with the card
 * itself. MissionHolder3D::Setup makes a similar fill but remembers nothing about the level. Both
 * check the number against the list, and a widget whose reference is empty is skipped.
 */
#include "game/ui/menu/MissionHolder.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/ui/menu/Star.h"

namespace Dorvane {

void MissionHolder::Reflect(engine::TypeBuilder<MissionHolder>& t) {
    t.Field("m_Button", &MissionHolder::m_Button);
    t.Field("CanvasGroup", &MissionHolder::CanvasGroup);
    t.Field("RectTransform", &MissionHolder::RectTransform);
    t.Field("m_LevelImage", &MissionHolder::m_LevelImage);
    t.Field("m_Stars", &MissionHolder::m_Stars);
    t.Field("m_LevelNumberLabel", &MissionHolder::m_LevelNumberLabel);
    t.Field("m_Locked", &MissionHolder::m_Locked);
    t.Field("m_MissionBrief", &MissionHolder::m_MissionBrief);
    t.Field("m_RewardText", &MissionHolder::m_RewardText);
}

void MissionHolder::Awake() {
    if (!RectTransform) RectTransform.Reset(GetObject().GetComponent<engine::RectTransform>());
    if (!CanvasGroup) CanvasGroup.Reset(GetObject().GetComponent<engine::CanvasGroup>());
}

// Without level data this falls back to the number last given to Setup, or 0 before the first
// Setup.
int MissionHolder::LevelNumber() const { return _levelData ? _levelData->Number : _levelNumber; }

// Gives an empty string without a LevelManager or for a number outside the level list. A level
// with no world or no weapon class keeps its line, with nothing after the colon.
std::string MissionHolder::BriefText(int levelNumber) {
    const LevelManager* levels = LevelManager::Instance;
    if (!levels) return {};
    const auto& all = levels->AllLevelData();
    const int index = levelNumber - 1;
    if (index < 0 || index >= static_cast<int>(all.size())) return {};
    const LevelData& level = all[static_cast<std::size_t>(index)];
    const Controllers::WorldMap* world = levels->GetWorldMapForLevelIndex(index);
    std::string text = "Location: " + (world ? world->WorldName : std::string());
    text += "\nWeapon: " + (level.WeaponClasses.empty() ? std::string() : Data::WeaponClassName(level.WeaponClasses.front()));
    if (levels->TotalLevelCompleted() <= 0) return text;
    text += "\nEnemy Level: ";
    // The bound is inclusive, so a mission in the world with index 2 gets three icons.
    for (int i = 0; i <= levels->GetWorldMapIndex(index); ++i) text += "<sprite=1>";
    return text;
}

void MissionHolder::Setup(int levelNumber, bool locked) {
    _levelNumber = levelNumber;
    // Cleared before the lookup, so that a number out of range can't leave the previous mission's
    // data on a reused card.
    _levelData = nullptr;
    const LevelManager* levels = LevelManager::Instance;
    const int index = levelNumber - 1;
    if (levels && index >= 0 && index < static_cast<int>(levels->AllLevelData().size()))
        _levelData = &levels->AllLevelData()[static_cast<std::size_t>(index)];

    if (m_LevelNumberLabel) m_LevelNumberLabel->SetText("MISSION " + std::to_string(levelNumber));
    if (m_LevelImage && _levelData) m_LevelImage->SetSprite(_levelData->Thumbnail);
    if (m_MissionBrief) m_MissionBrief->SetText(BriefText(levelNumber));
    if (m_RewardText && _levelData) m_RewardText->SetText(std::to_string(_levelData->RewardAmount));

    const int stars = Objectives::ObjectiveManager::GetObjectiveCompletedCount(index);
    // With 2 challenges completed, the stars at 0 and 1 become complete and the others are reset.
    for (std::size_t i = 0; i < m_Stars.size(); ++i)
        if (Star* star = m_Stars[i].Get()) star->SetComplete(static_cast<int>(i) < stars);
    _locked = locked;
    if (m_Button) {
        // Setup can run again on the same card; without this, each run would add a listener and
        // one tap would raise the event several times. Listeners that other code put on this
        // button go too.
        m_Button->OnClick.RemoveAllListeners();
        m_Button->OnClick.AddListener(Life(), [this] { OnButtonClickedInvoked(); });
    }
    if (m_Locked) m_Locked->GetObject().SetActive(locked);
}

// Locked cards raise the event as well, so a listener has to look at Locked() itself.
void MissionHolder::OnButtonClickedInvoked() { OnButtonClicked.Raise(this); }

void MissionHolder3D::Reflect(engine::TypeBuilder<MissionHolder3D>& t) {
    t.Field("m_MissionNoTxt", &MissionHolder3D::m_MissionNoTxt);
    t.Field("m_BriefTxt", &MissionHolder3D::m_BriefTxt);
    t.Field("m_EnemyLevelTxt", &MissionHolder3D::m_EnemyLevelTxt);
    t.Field("m_RewardTxt", &MissionHolder3D::m_RewardTxt);
    t.Field("m_TwoXCanvas", &MissionHolder3D::m_TwoXCanvas);
    t.Field("m_Thumbnail", &MissionHolder3D::m_Thumbnail);
}

void MissionHolder3D::Setup(int levelNumber) {
    const LevelManager* levels = LevelManager::Instance;
    const int index = levelNumber - 1;
    if (!levels || index < 0 || index >= static_cast<int>(levels->AllLevelData().size())) return;
    const LevelData& level = levels->AllLevelData()[static_cast<std::size_t>(index)];
    if (m_MissionNoTxt) m_MissionNoTxt->SetText(LevelManager::GetProperLevelNo(levelNumber));
    if (m_BriefTxt) m_BriefTxt->SetText(level.Brief);
    if (m_EnemyLevelTxt) m_EnemyLevelTxt->SetText(std::to_string(levels->GetWorldMapIndex(index) + 1));
    if (m_Thumbnail) m_Thumbnail->SetSprite(level.Thumbnail);
    const Controllers::WorldMap* world = levels->GetWorldMapForLevelIndex(index);
    // WorldStartsAt is the 0-based index of the world's first mission, so the sum is the 1-based
    // number of its last one: a start of 10 with 10 missions gives mission 20.
    const bool boss = world && levelNumber == world->WorldStartsAt + world->LevelCount;
    if (m_TwoXCanvas) m_TwoXCanvas->GetObject().SetActive(boss);
    // The last mission of a world shows half its reward next to m_TwoXCanvas, so 500 is written as
    // 250.
    if (m_RewardTxt) m_RewardTxt->SetText(std::to_string(boss ? level.RewardAmount / 2 : level.RewardAmount) + "<sprite=0>");
    if (boss && m_BriefTxt) m_BriefTxt->SetColor(engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
}

}  // namespace Dorvane
