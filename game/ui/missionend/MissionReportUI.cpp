/*
 * Works out what each objective row pays and plays the counting that delivers it to the cash and
 * star counters. MissionReportUI::Show goes through the primary rows, then the secondary ones, and
 * calls a row's UpdateValues before reading its total or asking for its sequence. A payout takes
 * two steps: SecureReward is called at once while the sequence is being built, and AddReward comes
 * from a callback after the row has counted up. The row's currency picks the counter, and
 * MissionPayout supplies the multiplier and the rounding.
 */
#include "game/ui/missionend/MissionReportUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/HelperTextAnimation.h"
#include "game/characters/RuntimeSets.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/setpieces/TutorialLevel.h"
#include "game/progression/Currency.h"
#include "game/progression/CurrencyManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/RewardPanel.h"
#include "game/ui/missionend/MissionPayout.h"

namespace Dorvane::UI {

using Objectives::ObjectiveType;

namespace {
Currencies::Currency* StarCurrency() {
    return Currencies::CurrencyManager::Instance ? Currencies::CurrencyManager::Instance->StarCurrency() : nullptr;
}
// The row's own currency is tested first; otherwise a row without one would pass for a star row
// whenever the star currency is null too.
bool PaysStars(const ObjectiveReportUI& row) { return row.Currency() && row.Currency() == StarCurrency(); }
}  // namespace

// ---- one row ----

void ObjectiveReportUI::Reflect(engine::TypeBuilder<ObjectiveReportUI>& t) {
    t.Field("m_NpcRuntimeSet", &ObjectiveReportUI::m_NpcRuntimeSet)
        .Field("m_ObjectiveType", &ObjectiveReportUI::m_ObjectiveType)
        .Field("m_HideIfNoProgress", &ObjectiveReportUI::m_HideIfNoProgress)
        .Field("m_CashParticle", &ObjectiveReportUI::m_CashParticle)
        .Field("m_ReportTitle", &ObjectiveReportUI::m_ReportTitle)
        .Field("m_Prefix", &ObjectiveReportUI::m_Prefix)
        .Field("m_ReportValueText", &ObjectiveReportUI::m_ReportValueText)
        .Field("m_Suffix", &ObjectiveReportUI::m_Suffix)
        .Field("m_Currency", &ObjectiveReportUI::m_Currency)
        .Field("m_CoinText", &ObjectiveReportUI::m_CoinText)
        .Field("m_ShowExactCountInParticle", &ObjectiveReportUI::m_ShowExactCountInParticle)
        .Field("m_FixedCoinAmount", &ObjectiveReportUI::m_FixedCoinAmount)
        .Field("m_CoinPerPointMultiplier", &ObjectiveReportUI::m_CoinPerPointMultiplier)
        .Field("m_ChallengeCompleteSfx", &ObjectiveReportUI::m_ChallengeCompleteSfx);
}

// The name doubles as the row's title. A value outside the enum falls past the switch and is shown
// as its number.
std::string ObjectiveReportUI::TypeName(ObjectiveType type) {
    switch (type) {
        case ObjectiveType::LevelComplete: return "LevelComplete";
        case ObjectiveType::Headshot: return "Headshot";
        case ObjectiveType::Accuracy: return "Accuracy";
        case ObjectiveType::Health: return "Health";
        case ObjectiveType::Explosive: return "Explosive";
        case ObjectiveType::SaveHostage: return "SaveHostage";
        case ObjectiveType::KillCount: return "KillCount";
        case ObjectiveType::BossKill: return "BossKill";
    }
    return std::to_string(static_cast<int>(type));
}

// The total is cleared as well as the object, because the primary loop in MissionReportUI::Show
// decides by the total whether a row pays, and an old amount would be paid by a hidden row.
void ObjectiveReportUI::SwitchOff() {
    _totalCurrency = 0;
    GetObject().SetActive(false);
}

// Sets the value and the total that Show counts up to, so it has to run first. It may also switch
// the row off, so callers check whether the row is active afterwards. A missing character set
// counts as no enemies and no hostages.
void ObjectiveReportUI::UpdateValues() {
    const float e = MissionPayout::EndOfLevelMultiplier();
    const Characters::NpcRuntimeSet* npcs = m_NpcRuntimeSet.Get();
    const int enemies = npcs ? npcs->TotalEnemyCount : 0;
    const int hostages = npcs ? npcs->TotalHostageCount : 0;
    const Objectives::ObjectiveManager* objectives = Objectives::ObjectiveManager::Instance();
    const LevelController* level = LevelController::Instance();

    switch (m_ObjectiveType) {
        case ObjectiveType::LevelComplete: {
            // Pays the level's reward times the multiplier, so 200 at 1.5 gives 300; without level
            // data it pays 0.
            const LevelData* data = level ? level->GetLevelData() : nullptr;
            _totalCurrency = MissionPayout::Scaled(e, data ? data->RewardAmount : 0);
            return;
        }
        case ObjectiveType::Headshot:
            // A star row pays by headshot share: 5 headshots on 10 enemies earn 2 stars, and a
            // multiplier of 1.5 makes that 3. A missing objective counts as 0 headshots and still
            // earns the 1-star base instead of hiding the row. A headshot row in another currency
            // falls through and pays per point.
            if (PaysStars(*this)) {
                const Objectives::Objective::ObjectiveBase* headshot = objectives ? objectives->GetObjective(ObjectiveType::Headshot) : nullptr;
                _finalValue = headshot ? headshot->CurrentProgress : 0;
                _totalCurrency = MissionPayout::Scaled(e, MissionPayout::HeadshotStars(_finalValue, enemies));
                return;
            }
            [[fallthrough]];
        case ObjectiveType::Accuracy:
        case ObjectiveType::Health:
        case ObjectiveType::Explosive: {
            const Objectives::Objective::ObjectiveBase* objective = objectives ? objectives->GetObjective(m_ObjectiveType) : nullptr;
            if (!objective) {
                SwitchOff();
                return;
            }
            _finalValue = objective->CurrentProgress;
            // An accuracy row shows and pays by the Accuracy value, while the hide test below
            // still looks at CurrentProgress.
            if (m_ObjectiveType == ObjectiveType::Accuracy)
                if (const auto* accuracy = dynamic_cast<const Objectives::Objective::AccuracyObjective*>(objective)) _finalValue = accuracy->Accuracy;
            if (m_HideIfNoProgress && objective->CurrentProgress <= 0) {
                SwitchOff();
                return;
            }
            // Widening before the multiplication keeps a large product from overflowing int. With
            // 4 points at 25 each, 50 fixed and a multiplier of 1.5 this is 150 + 50 = 200. A row
            // without a currency still shows its value but pays nothing.
            _totalCurrency = m_Currency ? MissionPayout::Scaled(e, static_cast<long long>(_finalValue) * m_CoinPerPointMultiplier, m_FixedCoinAmount) : 0;
            return;
        }
        case ObjectiveType::SaveHostage:
            _finalValue = hostages;
            // A mission without hostages hides this row whatever m_HideIfNoProgress says.
            if (hostages <= 0) {
                SwitchOff();
                return;
            }
            _totalCurrency = MissionPayout::Scaled(e, static_cast<long long>(hostages) * m_CoinPerPointMultiplier);
            return;
        case ObjectiveType::KillCount: {
            _finalValue = enemies;
            // The tutorial counts its own targets in place of the enemies in the character set; if
            // no tutorial instance exists, the enemy count stands.
            if (level && level->IsTutorialLevel)
                if (const Tutorial_Level_Scripts::TutorialLevel* tutorial = Tutorial_Level_Scripts::TutorialLevel::Instance()) _finalValue = tutorial->TargetCount();
            _totalCurrency = MissionPayout::Scaled(e, static_cast<long long>(_finalValue) * m_CoinPerPointMultiplier);
            return;
        }
        case ObjectiveType::BossKill:
            return;
    }
}

// Counts both texts up from 0 to what UpdateValues stored, then settles the row and celebrates a
// payout. An inactive row gets an empty sequence back.
engine::Sequence ObjectiveReportUI::Show(float animateDuration) {
    engine::Sequence sequence = engine::Tweens::Sequence();
    if (!GetObject().ActiveInHierarchy()) return sequence;
    sequence.SetLink(Life());
    if (m_ReportTitle) m_ReportTitle->SetText(TypeName(m_ObjectiveType));
    bool counting = false;
    if (engine::Text* value = m_ReportValueText.Get()) {
        // Enlarged while it counts; the closing callback shrinks it back to 1.
        value->GetTransform().SetLocalScale(engine::Vec3(1.5f));
        value->SetText(m_Prefix + "0" + m_Suffix);
        sequence.Append(KorvaKit::Utilities::Helper::AnimateNumberForText(*value, 0, _finalValue, animateDuration, true, m_Prefix, m_Suffix));
        counting = true;
    }
    if (engine::Text* coins = m_CoinText.Get()) {
        coins->SetText("<sprite=0>0");
        engine::Tween count = KorvaKit::Utilities::Helper::AnimateNumberForText(*coins, 0, _totalCurrency, animateDuration, true, "<sprite=0>");
        // The coins count alongside the value. Without a value text there is nothing to run
        // beside, so the coin count becomes a step of its own.
        if (counting) sequence.Join(count);
        else sequence.Append(count);
    }
    // The callback fires later, when the row may be gone, so it goes through a Ref it can test and
    // not through this.
    engine::Ref<ObjectiveReportUI> self(this);
    sequence.AppendCallback([self] {
        if (!self) return;
        if (engine::Text* value = self->m_ReportValueText.Get()) engine::DOScale(value->GetTransform(), 1.0f, 0.1f).SetLink(value->GetObject().Life());
        // A row that pays nothing still settles to its normal size, but makes no sound and no
        // burst.
        if (self->_totalCurrency <= 0) return;
        if (!self->m_ChallengeCompleteSfx.empty()) AudioManager::Play(self->m_ChallengeCompleteSfx, 1.0f);
        if (engine::ParticleSystem* burst = self->m_CashParticle.Get()) {
            if (self->m_Currency) burst->SetTextureId(self->m_Currency->Icon);
            // A total of 30 then throws 30 particles; otherwise the particle system keeps the
            // count it was set up with.
            if (self->m_ShowExactCountInParticle) burst->SetBurstCount(self->_totalCurrency);
            burst->Play();
        }
    });
    return sequence;
}

// ---- the report ----

void MissionReportUI::Reflect(engine::TypeBuilder<MissionReportUI>& t) {
    t.Field("m_MissionNumberText", &MissionReportUI::m_MissionNumberText)
        .Field("m_AppearDuration", &MissionReportUI::m_AppearDuration)
        .Field("m_PrimaryObjectiveInterval", &MissionReportUI::m_PrimaryObjectiveInterval)
        .Field("m_PrimaryObjectiveCurrencyDelay", &MissionReportUI::m_PrimaryObjectiveCurrencyDelay)
        .Field("m_BetweenInterval", &MissionReportUI::m_BetweenInterval)
        .Field("m_SecondaryObjectiveInterval", &MissionReportUI::m_SecondaryObjectiveInterval)
        .Field("m_PrimaryObjectives", &MissionReportUI::m_PrimaryObjectives)
        .Field("m_SecondaryTitle", &MissionReportUI::m_SecondaryTitle)
        .Field("m_SecondaryObjectives", &MissionReportUI::m_SecondaryObjectives)
        .Field("m_RewardPanelStar", &MissionReportUI::m_RewardPanelStar)
        .Field("m_RewardPanelCash", &MissionReportUI::m_RewardPanelCash);
}

std::string MissionReportUI::Title(int levelNumber) { return "Mission " + LevelManager::GetProperLevelNo(levelNumber) + " Completed"; }

void MissionReportUI::Awake() {
    // Show grows the report back to this scale, so it must be read before Show sets the scale to
    // zero. That is why Show activates the object first.
    _initialScale = GetTransform().LocalScale();
    if (m_MissionNumberText && LevelManager::Instance) m_MissionNumberText->SetText(Title(LevelManager::Instance->CurrentLevelNumber()));
}

// Anything that does not pay stars goes to the cash counter, a row without a currency included.
RewardPanel* MissionReportUI::PanelFor(const ObjectiveReportUI& row) const {
    return PaysStars(row) ? m_RewardPanelStar.Get() : m_RewardPanelCash.Get();
}

// Called while the sequence is being built and not from a callback, so killing the animation
// halfway does not lose the call. Totals of 0 or less and rows without a counter are skipped.
void MissionReportUI::Secure(const ObjectiveReportUI& row) const {
    if (row.TotalCurrency() <= 0) return;
    if (RewardPanel* panel = PanelFor(row)) panel->SecureReward(row.TotalCurrency());
}

engine::Sequence MissionReportUI::Show() {
    GetObject().SetActive(true);
    GetTransform().SetLocalScale(engine::Vec3(0.0f));
    if (m_SecondaryTitle) m_SecondaryTitle->GetTransform().SetLocalScale(engine::Vec3(0.0f));

    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.SetLink(Life());
    sequence.Append(engine::DOScale(GetTransform(), _initialScale, m_AppearDuration));

    // A paying row gets a pause, its count, the hand-over to the counter and a second pause. A row
    // that pays nothing is still counted if it is active, but adds no pauses, so it does not slow
    // the report down.
    for (const engine::Ref<ObjectiveReportUI>& ref : m_PrimaryObjectives) {
        ObjectiveReportUI* row = ref.Get();
        if (!row) continue;
        row->UpdateValues();
        Secure(*row);
        const bool pays = row->TotalCurrency() > 0;
        if (pays) sequence.AppendInterval(m_PrimaryObjectiveInterval);
        if (row->GetObject().ActiveInHierarchy()) sequence.Append(row->Show(m_AppearDuration));
        if (!pays) continue;
        // Counter and amount are fixed now, so the callback hands over the same sum that was
        // secured above, even if the row's total changes later.
        engine::Ref<RewardPanel> panel(PanelFor(*row));
        const int amount = row->TotalCurrency();
        sequence.AppendCallback([panel, amount] {
            if (panel) panel->AddReward(amount);
        });
        sequence.AppendInterval(m_PrimaryObjectiveCurrencyDelay);
    }

    sequence.AppendInterval(m_BetweenInterval);
    if (engine::SceneObject* title = m_SecondaryTitle.Get()) {
        title->GetTransform().SetLocalScale(engine::Vec3(1.2f));
        sequence.Append(engine::DOScale(title->GetTransform(), 1.0f, 0.2f));
    }

    // Unlike the primary rows, an active row here gets its pause whether or not it pays, and an
    // inactive one adds nothing to the sequence.
    for (const engine::Ref<ObjectiveReportUI>& ref : m_SecondaryObjectives) {
        ObjectiveReportUI* row = ref.Get();
        if (!row) continue;
        row->UpdateValues();
        // Hidden by scale and not switched off, because Show returns an empty sequence for an
        // inactive row. The callback below pops it to 1.15 when its turn comes.
        row->GetTransform().SetLocalScale(engine::Vec3(0.0f));
        if (!row->GetObject().ActiveInHierarchy()) continue;
        Secure(*row);
        sequence.AppendInterval(m_SecondaryObjectiveInterval);
        engine::Ref<ObjectiveReportUI> rowRef(row);
        sequence.AppendCallback([rowRef] {
            if (rowRef) rowRef->GetTransform().SetLocalScale(engine::Vec3(1.15f));
        });
        sequence.Append(row->Show(m_AppearDuration));
        // A secondary row pays into the counter of its own currency, as a primary row does.
        engine::Ref<RewardPanel> panel(PanelFor(*row));
        const int amount = row->TotalCurrency();
        // Runs once the count has ended: the row settles from 1.15 to 1 in any case, while the
        // counter is touched only for a positive amount.
        sequence.AppendCallback([rowRef, panel, amount] {
            if (rowRef) engine::DOScale(rowRef->GetTransform(), 1.0f, 0.1f).SetLink(rowRef->GetObject().Life());
            if (panel && amount > 0) panel->AddReward(amount);
        });
    }
    return sequence;
}

}  // namespace Dorvane::UI
