/*
 * Turns game events into three kinds of HUD message: the enemy roster, the kill streak message and
 * timed pop-ups. The roster panel waits briefly after Start, then hands the counted kinds to its
 * nodes; from then on a node reads the shared runtime set again whenever that set reports a
 * change. The streak message hears deaths through the rooms that start, and keeps a count and the
 * time of the last kill. Streak message and pop-up both store their running sequence, since a new
 * showing must kill the old one before it sets its starting state.
 */
#include "game/ui/hud/Roster.h"

#include "engine/base/Log.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/Bandit.h"
#include "game/characters/Hostage.h"
#include "game/characters/RuntimeSets.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MissionCharacter.h"
#include "game/flow/Room.h"
#include "game/ui/hud/HudTweens.h"

#include <array>

namespace Dorvane {

namespace {
// Each name stands at the index equal to its EnemyType value. KindName and CheckContent both rely
// on that order, so a new kind needs its name at the matching place.
constexpr std::array<const char*, 6> kKindNames{"Bandit", "BossArmoured", "BossJoker", "Flee", "Corvath", "Butcher"};
const char* KindName(EnemyType kind) {
    // The unsigned cast turns a negative value into a very large one, so the single comparison
    // below covers both ends. The value 2 gives "BossJoker", 6 gives "Enemy".
    const auto i = static_cast<std::size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : "Enemy";
}
}  // namespace

// ---- enemy information ----

void EnemyInformationByType::Reflect(engine::TypeBuilder<EnemyInformationByType>& t) { t.Field("m_EnemyData", &EnemyInformationByType::m_EnemyData); }

void EnemyInformationByType::CheckContent(std::vector<engine::ContentError>& problems) const {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (!m_EnemyData.ContainsKey(static_cast<EnemyType>(i)))
            problems.push_back(Problem("m_EnemyData", std::string("no entry for ") + kKindNames[i] + ": the roster would show it without icon or title"));
}

// Returns a copy, so the caller's record does not depend on the table staying unchanged.
EnemyDataStruct EnemyInformationByType::For(EnemyType kind) const {
    if (const EnemyDataStruct* found = m_EnemyData.Find(kind)) return *found;
    return {KindName(kind), ""};
}

// ---- roster node ----

void EnemyContractNode::Reflect(engine::TypeBuilder<EnemyContractNode>& t) {
    t.Field("m_EnemyIcon", &EnemyContractNode::m_EnemyIcon);
    t.Field("m_EnemyCountText", &EnemyContractNode::m_EnemyCountText);
    t.Field("m_CrossIcon", &EnemyContractNode::m_CrossIcon);
    t.Field("m_CountTextContainer", &EnemyContractNode::m_CountTextContainer);
    t.Field("m_EnemyInformationByType", &EnemyContractNode::m_EnemyInformationByType);
    t.Field("m_NpcRuntimeSet", &EnemyContractNode::m_NpcRuntimeSet);
}

void EnemyContractNode::Start() { Subscribe(); }

// A node first switched on by the roster is set up before its first frame: it follows the deaths from then.
void EnemyContractNode::Subscribe() {
    // Start and Init both come through here, in either order; the flag keeps it to one listener
    // per node. Without a runtime set the flag stays down, so a later call can still subscribe.
    if (subscribed || !m_NpcRuntimeSet) return;
    subscribed = true;
    Listen(m_NpcRuntimeSet->OnDataUpdate, [this] { UpdateData(); });
}

// Prepares the node for one kind and can be called again for another: total, cross and boss flag
// are all set anew before UpdateData draws the result.
void EnemyContractNode::Init(EnemyType type) {
    kind = type;
    // The total is the number counted in at this moment and stays fixed afterwards. Kills are
    // worked out from it, so Init has to run after the enemies have entered the set.
    total = m_NpcRuntimeSet ? (*m_NpcRuntimeSet)[kind] : 0;
    crossed = false;
    const EnemyDataStruct data = m_EnemyInformationByType ? m_EnemyInformationByType->For(kind) : EnemyDataStruct{KindName(kind), ""};
    if (m_EnemyIcon) m_EnemyIcon->SetSprite(data.m_Icon);
    if (m_CrossIcon) {
        // A cross still fading in from an earlier use would raise the alpha again after it is set
        // to zero, so its tweens end first.
        engine::Tweens::Kill(m_CrossIcon.Get());
        m_CrossIcon->SetAlpha(0.0f);
    }
    // Every kind except Bandit is shown by title instead of by count, Flee included. The flag has
    // to be set before UpdateData reads it.
    boss = kind != EnemyType::Bandit;
    Subscribe();
    UpdateData();
}

void EnemyContractNode::UpdateData() {
    const int living = m_NpcRuntimeSet ? (*m_NpcRuntimeSet)[kind] : 0;
    // The crossed flag lets the fade start once, however many updates arrive after the last death;
    // Init clears it. A missing runtime set reads as zero living, so such a node is crossed out at
    // once.
    if (living == 0 && m_CrossIcon && !crossed) {
        crossed = true;
        UI::HudTweens::Fade(*m_CrossIcon, 1.0f, 0.25f).SetEase(engine::Ease::OutSine);
    }
    if (!m_EnemyCountText) return;
    if (boss) {
        const EnemyDataStruct data = m_EnemyInformationByType ? m_EnemyInformationByType->For(kind) : EnemyDataStruct{KindName(kind), ""};
        m_EnemyCountText->SetText(data.m_Title);
    } else {
        // Shows kills out of the starting number: with a total of 5 and 3 still living the text is
        // "2/5".
        m_EnemyCountText->SetText(std::to_string(total - living) + "/" + std::to_string(total));
    }
}

// ---- roster panel ----

void EnemyContractUI::Reflect(engine::TypeBuilder<EnemyContractUI>& t) {
    t.Field("m_NodeGameobjects", &EnemyContractUI::m_NodeGameobjects);
    t.Field("m_NpcRuntimeSet", &EnemyContractUI::m_NpcRuntimeSet);
}

void EnemyContractUI::Awake() {
    UIPanel::Awake();
    // A previous mission's counts go before this scene's enemies count themselves in; the mission's own
    // clean-up did that when the scene woke, and doing it again later would lose this mission's counts.
    if (m_NpcRuntimeSet && !GetWorld().FindObjectOfType<Characters::RuntimeSetsCleanup>(true)) m_NpcRuntimeSet->Cleanup();
}

void EnemyContractUI::Start() {
    Show();
    // Init freezes the totals, so the build waits a tenth of a second to let enemies count
    // themselves in first. The call is linked to this component's life because it captures a bare
    // this.
    buildLater = engine::Tweens::DelayedCall(0.1f, [this] { Build(); }, true).SetLink(Life());
    if (LevelManager* levels = LevelManager::Instance) levelComplete = levels->OnLevelComplete.Subscribe([this] { Hide(); });
}

void EnemyContractUI::Build() {
    if (!m_NpcRuntimeSet) return;
    const auto& kinds = m_NpcRuntimeSet->EnemyDictionary;
    // With 7 kinds and 5 nodes the loop below fills nodes 0 to 4 and the last two kinds are left
    // out; the warning gives both numbers and the panel's path.
    if (kinds.size() > m_NodeGameobjects.size())
        engine::log::Warning("EnemyContractUI on \"{}\": {} enemy kinds but {} roster nodes; the extra kinds are not listed",
                             GetObject().Path(), kinds.size(), m_NodeGameobjects.size());
    for (std::size_t i = 0; i < kinds.size() && i < m_NodeGameobjects.size(); ++i) {
        engine::SceneObject* object = m_NodeGameobjects[i].Get();
        // An empty slot still uses up its index, so the kind at that index is not listed and later
        // kinds keep their own nodes.
        if (!object) continue;
        object->SetActive(true);
        if (auto* node = object->GetComponent<EnemyContractNode>()) node->Init(kinds[i].first);
    }
}

void EnemyContractUI::Hide() {
    // Drops the subscription made in Start, so the level's completion does not hide the panel a
    // second time. Start alone makes it; a later Show does not bring it back.
    levelComplete.Reset();
    UIPanel::Hide();
}

}  // namespace Dorvane

namespace Dorvane::UI {

// ---- combo message ----

void ComboKillUI::Reflect(engine::TypeBuilder<ComboKillUI>& t) {
    t.Field("m_Canvas", &ComboKillUI::m_Canvas);
    t.Field("m_ComboText", &ComboKillUI::m_ComboText);
    t.Field("m_BackgroundImage", &ComboKillUI::m_BackgroundImage);
    t.Field("m_PopInDuration", &ComboKillUI::m_PopInDuration);
    t.Field("m_PopOutDuration", &ComboKillUI::m_PopOutDuration);
    t.Field("m_ShowDuration", &ComboKillUI::m_ShowDuration);
    t.Field("m_ComboKillResetDuration", &ComboKillUI::m_ComboKillResetDuration);
}

double ComboKillUI::Now() const { return GetWorld().GetTime().TimeSinceStart(); }

// The subtraction is done in double and only the small difference is narrowed, which keeps short
// gaps exact even after a long session.
float ComboKillUI::TimeBetweenLastKill() const { return static_cast<float>(Now() - lastDeath); }

// The count excludes the kill being reported, hence the one added: a count of 1 reads "2x".
std::string ComboKillUI::ComboText(int count) { return "<color=#FF0000>" + std::to_string(count + 1) + "x</color> Kill"; }

void ComboKillUI::Start() {
    Init();
    LevelController* level = LevelController::Instance();
    if (!level) return;
    Listen(level->OnRoomStarted, [this](Environment::Room& room) {
        // Deaths are heard room by room, from the moment a room starts.
        Listen(room.OnEnemyDied, [this](MissionCharacter& character) {
            if (character.IsBandit()) OnEnemyDied();
        });
    });
}

// Starts the streak clock at the present time with a count of zero. A first kill soon after is
// therefore inside the window, yet shows nothing, because OnEnemyDied also asks for a count above
// zero.
void ComboKillUI::Init() {
    comboCount = 0;
    lastDeath = Now();
    if (m_Canvas) m_Canvas->GetObject().SetActive(true);
    if (m_BackgroundImage) m_BackgroundImage->GetObject().SetActive(false);
}

// With the default window of 5 seconds, a kill at 10 s sets the count to 1 and shows nothing. A
// kill at 13 s shows "2x" and makes the count 2. One at 19 s comes 6 seconds later, so the count
// drops to 0 and then becomes 1. A gap of exactly 5 seconds still continues the streak. The count
// goes up after Show, since ComboText adds the current kill itself.
void ComboKillUI::OnEnemyDied() {
    if (IsComboAvailable()) {
        if (comboCount > 0) Show();
    } else {
        comboCount = 0;
    }
    ++comboCount;
    lastDeath = Now();
}

void ComboKillUI::Show() {
    // The old sequence hides the message when it completes, so it has to be killed before a new
    // one starts or it would cut the new message short.
    if (showing) Hide();
    ShowComboText();
}

void ComboKillUI::ShowComboText() {
    engine::Text* text = m_ComboText.Get();
    engine::Image* back = m_BackgroundImage.Get();
    // Checked before the showing flag goes up, so a message that cannot be drawn is not recorded
    // as showing.
    if (!text || !back) return;
    showing = true;
    text->SetText(ComboText(comboCount));
    text->GetTransform().SetLocalScale(engine::Vec3(0.0f));
    text->SetAlpha(0.0f);
    back->GetObject().SetActive(true);
    back->SetAlpha(0.0f);
    const engine::Ease ease = engine::Ease::OutSine;
    sequence = engine::Tweens::Sequence();
    // Appended steps run one after another and joined steps start together with the step before
    // them. With the default durations the text pops in for 0.5 s, settles to normal size for 0.25
    // s, closes its spacing for 0.2 s, holds for 0.8 s and fades for 0.5 s, 2.25 s in all.
    sequence.Append(engine::DOScale(text->GetTransform(), 1.3f, m_PopInDuration).SetEase(ease))
        .Join(HudTweens::Fade(*text, 1.0f, m_PopInDuration).SetEase(ease))
        .Join(DoCharacterSpacing(0.0f, 8.0f, m_PopInDuration).SetEase(ease))
        .Join(HudTweens::Fade(*back, 0.25f, m_PopInDuration).SetEase(ease))
        .Join(engine::DOScale(back->GetTransform(), 1.0f, m_PopInDuration).SetEase(ease))
        .Append(engine::DOScale(text->GetTransform(), 1.0f, m_PopInDuration * 0.5f).SetEase(engine::Ease::InSine))
        .Append(DoCharacterSpacing(8.0f, 0.0f, 0.2f * m_ShowDuration).SetEase(ease))
        .AppendInterval(0.8f * m_ShowDuration)
        .Append(HudTweens::Fade(*text, 0.0f, m_PopOutDuration).SetEase(ease))
        // The background fades over the pop-in time, as the message was tuned.
        .Join(HudTweens::Fade(*back, 0.0f, m_PopInDuration).SetEase(ease))
        .OnComplete([this] { Hide(); })
        .SetLink(Life());
}

engine::Tween ComboKillUI::DoCharacterSpacing(float from, float to, float duration) {
    if (!m_ComboText) return {};
    // The tween's getter and setter outlive this function, so they share the current value through
    // a heap float instead of a local variable. The text is held as a Ref and tested at each step,
    // as it may be gone before the tween ends.
    auto value = std::make_shared<float>(from);
    engine::Ref<engine::Text> text = m_ComboText;
    return engine::Tweens::To<float>([value] { return *value; },
                                     [value, text](float v) {
                                         *value = v;
                                         if (text) text->SetCharacterSpacing(v);
                                     },
                                     to, duration)
        .SetLink(Life());
}

// Serves as the sequence's completion callback as well as the way to break a message off, so the
// kill may meet a sequence that has already run out.
void ComboKillUI::Hide() {
    showing = false;
    if (m_BackgroundImage) m_BackgroundImage->GetObject().SetActive(false);
    sequence.Kill();
}

// Ends a message in progress, so that the flag and the background are not still on when the
// component is enabled again.
void ComboKillUI::OnDisable() { Hide(); }

}  // namespace Dorvane::UI

namespace Dorvane {

// ---- notification pop-up ----

void NotificationUI::Reflect(engine::TypeBuilder<NotificationUI>& t) {
    t.Field("m_BackGround", &NotificationUI::m_BackGround);
    t.Field("m_Text", &NotificationUI::m_Text);
    t.Field("m_NotificationText", &NotificationUI::m_NotificationText);
    t.Field("m_NotificationPopUpDuration", &NotificationUI::m_NotificationPopUpDuration);
    t.Field("m_NotificationPopUpEase", &NotificationUI::m_NotificationPopUpEase);
    t.Field("m_PopUpDelay", &NotificationUI::m_PopUpDelay);
    t.Field("m_PopUpOffset", &NotificationUI::m_PopUpOffset);
    t.Field("m_NotificationShowDuration", &NotificationUI::m_NotificationShowDuration);
    t.Field("m_NotificationFadeOutDuration", &NotificationUI::m_NotificationFadeOutDuration);
    t.Field("m_CanvasGroup", &NotificationUI::m_CanvasGroup);
    t.Field("m_ShowAtRoomStart", &NotificationUI::m_ShowAtRoomStart);
    t.Field("m_ShowAtHeld", &NotificationUI::m_ShowAtHeld);
}

void NotificationUI::Awake() {
    UIPanel::Awake();
    if (m_BackGround) restingPlace = m_BackGround->GetTransform().LocalPosition();
}

void NotificationUI::Start() {
    UIPanel::Hide();
    if (m_Text) m_Text->SetText(m_NotificationText);
    // The two options are independent and both may be set. Each one needs a parent of its own
    // type; without it nothing is listened to for that option.
    if (m_ShowAtHeld)
        if (auto* hostage = GetComponentInParent<Characters::Hostage>(true)) Listen(hostage->OnHeldHostage, [this] { ShowNotification(); });
    if (m_ShowAtRoomStart)
        if (auto* room = GetComponentInParent<Environment::Room>(true)) Listen(room->OnRoomReached, [this] { ShowNotification(); });
}

void NotificationUI::ShowNotification() {
    UIPanel::Show();
    if (!m_BackGround) return;
    engine::Transform& back = m_BackGround->GetTransform();
    // Stops an unfinished pop-up before place and scale are reset; its tweens would otherwise go
    // on moving the same background against the new ones.
    sequence.Kill();
    back.SetLocalPosition(restingPlace);
    back.SetLocalScale(engine::Vec3(0.0f));
    // The previous pop-up ended by fading the group to zero, so a repeat would be invisible
    // without this.
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(1.0f);
    sequence = engine::Tweens::Sequence();
    // With the defaults there is no delay, the background grows and rises 40 units in 0.3 s, holds
    // for 1.5 s and fades in 0.3 s, 2.1 s in all.
    sequence.AppendInterval(m_PopUpDelay)
        .Append(engine::DOScale(back, 1.0f, m_NotificationPopUpDuration).SetEase(m_NotificationPopUpEase))
        .Join(engine::DOLocalMove(back, restingPlace + engine::Vec3(0.0f, m_PopUpOffset, 0.0f), m_NotificationPopUpDuration).SetEase(m_NotificationPopUpEase))
        .AppendInterval(m_NotificationShowDuration);
    if (m_CanvasGroup) sequence.Append(UI::HudTweens::Fade(*m_CanvasGroup, 0.0f, m_NotificationFadeOutDuration));
    sequence.SetLink(Life());
}

}  // namespace Dorvane
