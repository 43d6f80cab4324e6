#pragma once
// The mission's enemy roster (each kind with its icon and kill count, or a boss's title, crossed out when
// none is left), the combo message for bandits killed in quick succession, and the short pop-ups placed
// on hostages and rooms.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/SerializableDictionary.h"
#include "framework/UIPanel.h"
#include "game/characters/EnemyType.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace Dorvane::Characters {
class NpcRuntimeSet;
}

namespace Dorvane {

using Characters::EnemyType;

struct EnemyDataStruct {
    std::string m_Title;
    std::string m_Icon;

    static void Reflect(engine::TypeBuilder<EnemyDataStruct>& t) {
        t.Field("m_Title", &EnemyDataStruct::m_Title);
        t.Field("m_Icon", &EnemyDataStruct::m_Icon);
    }
};

class EnemyInformationByType : public engine::DataAsset {
    DORVANE_OBJECT(EnemyInformationByType, engine::DataAsset)

public:
    KorvaKit::Utilities::SerializableDictionary<EnemyType, EnemyDataStruct> m_EnemyData;

    static void Reflect(engine::TypeBuilder<EnemyInformationByType>& t);
    // Every enemy kind needs its title and icon: a kind without an entry is a content error.
    void CheckContent(std::vector<engine::ContentError>& problems) const override;
    // The kind's record; a kind without one shows its own name and no icon.
    EnemyDataStruct For(EnemyType kind) const;
};

class EnemyContractNode : public engine::Component {
    DORVANE_OBJECT(EnemyContractNode, engine::Component)

public:
    engine::Ref<engine::Image> m_EnemyIcon;
    engine::Ref<engine::Text> m_EnemyCountText;
    engine::Ref<engine::CanvasGroup> m_CrossIcon;
    engine::Ref<engine::SceneObject> m_CountTextContainer;
    engine::Ref<EnemyInformationByType> m_EnemyInformationByType;
    engine::Ref<Characters::NpcRuntimeSet> m_NpcRuntimeSet;

    static void Reflect(engine::TypeBuilder<EnemyContractNode>& t);
    void Start() override;

    void Init(EnemyType kind);
    void UpdateData();
    EnemyType Kind() const { return kind; }
    int Total() const { return total; }

private:
    void Subscribe();
    EnemyType kind = EnemyType::Bandit;
    int total = 0;
    bool boss = false;
    bool crossed = false;
    bool subscribed = false;
};

class EnemyContractUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(EnemyContractUI, KorvaKit::UI::UIPanel)

public:
    std::vector<engine::Ref<engine::SceneObject>> m_NodeGameobjects;
    engine::Ref<Characters::NpcRuntimeSet> m_NpcRuntimeSet;

    static void Reflect(engine::TypeBuilder<EnemyContractUI>& t);
    void Awake() override;
    void Start() override;
    void Hide() override;

    // One node per kind the mission counts, in the order the kinds were first counted; kinds beyond the
    // nodes are left out (and reported), nodes beyond the kinds keep their state.
    void Build();

private:
    engine::Subscription levelComplete;
    engine::Tween buildLater;
};

}  // namespace Dorvane

namespace Dorvane::UI {

class ComboKillUI : public engine::Component {
    DORVANE_OBJECT(ComboKillUI, engine::Component)

public:
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Text> m_ComboText;
    engine::Ref<engine::Image> m_BackgroundImage;
    float m_PopInDuration = 0.5f;
    float m_PopOutDuration = 0.5f;
    float m_ShowDuration = 1.0f;
    float m_ComboKillResetDuration = 5.0f;

    static void Reflect(engine::TypeBuilder<ComboKillUI>& t);
    void Start() override;
    void OnDisable() override;

    void Init();
    void ResetComboKill() { comboCount = 0; }
    void OnEnemyDied();
    void Show();
    void Hide();
    void ShowComboText();
    engine::Tween DoCharacterSpacing(float from, float to, float duration);

    float TimeBetweenLastKill() const;
    bool IsComboAvailable() const { return m_ComboKillResetDuration >= TimeBetweenLastKill(); }
    int ComboCount() const { return comboCount; }
    bool Showing() const { return showing; }
    // The text for a streak whose count before this kill is `count`.
    static std::string ComboText(int count);

private:
    double Now() const;
    bool showing = false;
    double lastDeath = 0.0;
    int comboCount = 0;
    engine::Sequence sequence;
};

}  // namespace Dorvane::UI

namespace Dorvane {

class NotificationUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(NotificationUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::RectTransform> m_BackGround;
    engine::Ref<engine::Text> m_Text;
    std::string m_NotificationText;
    float m_NotificationPopUpDuration = 0.3f;
    engine::Ease m_NotificationPopUpEase = engine::Ease::OutBack;
    float m_PopUpDelay = 0.0f;
    float m_PopUpOffset = 40.0f;
    float m_NotificationShowDuration = 1.5f;
    float m_NotificationFadeOutDuration = 0.3f;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    bool m_ShowAtRoomStart = false;
    bool m_ShowAtHeld = false;

    static void Reflect(engine::TypeBuilder<NotificationUI>& t);
    void Awake() override;
    void Start() override;

    void ShowNotification();

private:
    // Where the pop-up rests, recorded once: each pop-up rises from here, not from where the last one ended.
    engine::Vec3 restingPlace{0.0f};
    engine::Sequence sequence;
};

}  // namespace Dorvane
