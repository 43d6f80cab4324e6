#pragma once
// The mission report: the middle block of the mission-complete screen. A title, primary rows (the
// mission reward and the objectives) and, under a secondary title, secondary rows; each row counts its
// value up and pays its coins into the screen's cash or star counter.
//
// The payout is secured the moment the report is built (the mission has just been won): every row's
// coins go into its wallet then, saved with the won mission, and the counters only show them. So an app
// killed during the roulette's advertisement or before the collection keeps the mission's payout; the
// collection later credits only what the roulette added on top.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/flow/ObjectiveType.h"

#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
class Text;
class SceneObject;
}  // namespace engine

namespace Dorvane::Characters {
class NpcRuntimeSet;
}
namespace Dorvane::Currencies {
class Currency;
}

namespace Dorvane {
class RewardPanel;
}

namespace Dorvane::UI {

class ObjectiveReportUI : public engine::Component {
    DORVANE_OBJECT(ObjectiveReportUI, engine::Component)

public:
    engine::Ref<Characters::NpcRuntimeSet> m_NpcRuntimeSet;
    Objectives::ObjectiveType m_ObjectiveType = Objectives::ObjectiveType::LevelComplete;
    bool m_HideIfNoProgress = false;
    engine::Ref<engine::ParticleSystem> m_CashParticle;
    engine::Ref<engine::Text> m_ReportTitle;
    std::string m_Prefix;
    engine::Ref<engine::Text> m_ReportValueText;
    std::string m_Suffix;
    engine::Ref<Currencies::Currency> m_Currency;
    engine::Ref<engine::Text> m_CoinText;
    bool m_ShowExactCountInParticle = false;
    int m_FixedCoinAmount = 0;
    int m_CoinPerPointMultiplier = 0;
    std::string m_ChallengeCompleteSfx;

    int TotalCurrency() const { return _totalCurrency; }
    int FinalValue() const { return _finalValue; }
    Currencies::Currency* Currency() const { return m_Currency.Get(); }

    // Computes FinalValue and TotalCurrency; a row whose source is missing switches itself off.
    void UpdateValues();
    // The row's count-up; empty when the row is not shown.
    engine::Sequence Show(float animateDuration);

    // The objective type's name as the enumeration spells it.
    static std::string TypeName(Objectives::ObjectiveType type);

    static void Reflect(engine::TypeBuilder<ObjectiveReportUI>& t);

private:
    void SwitchOff();

    int _totalCurrency = 0;
    int _finalValue = 0;
};

class MissionReportUI : public engine::Component {
    DORVANE_OBJECT(MissionReportUI, engine::Component)

public:
    engine::Ref<engine::Text> m_MissionNumberText;
    float m_AppearDuration = 0.2f;
    float m_PrimaryObjectiveInterval = 0.2f;
    float m_PrimaryObjectiveCurrencyDelay = 0.3f;
    float m_BetweenInterval = 0.4f;
    float m_SecondaryObjectiveInterval = 0.2f;
    std::vector<engine::Ref<ObjectiveReportUI>> m_PrimaryObjectives;
    engine::Ref<engine::SceneObject> m_SecondaryTitle;
    std::vector<engine::Ref<ObjectiveReportUI>> m_SecondaryObjectives;
    engine::Ref<RewardPanel> m_RewardPanelStar;
    engine::Ref<RewardPanel> m_RewardPanelCash;

    void Awake() override;
    // Builds the report's sequence (the rows' values are computed now, and their payout secured).
    engine::Sequence Show();
    // "Mission 07 Completed".
    static std::string Title(int levelNumber);

    static void Reflect(engine::TypeBuilder<MissionReportUI>& t);

private:
    // The counter that a row pays into: the star counter for a row paying stars, else the cash counter.
    RewardPanel* PanelFor(const ObjectiveReportUI& row) const;
    void Secure(const ObjectiveReportUI& row) const;

    engine::Vec3 _initialScale{1.0f};
};

}  // namespace Dorvane::UI
