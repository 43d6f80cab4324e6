#pragma once
// Where the threats are and how much time is left: edge arrows toward marked targets off screen, icons
// over far enemies that grow with distance, the alert mark, world-space health bars, the "spotted" meter
// while scoping in a fight, the radial timer over a hostage held at gunpoint and the one-time pointer at
// an explosive or a kamikaze enemy.
#include "engine/anim/AnimationCurve.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/UIPanel.h"
#include "game/characters/AlertController.h"
#include "game/characters/HostageBehaviours.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace Tessaly::Brackwell {
class Character;
}

namespace Dorvane::Characters {
class AICharacter;
class Character;
class EnemyIndicatorList;
class Health;
}  // namespace Dorvane::Characters

namespace Dorvane::UI {

class EnemyIndicatorUI : public engine::Component {
    DORVANE_OBJECT(EnemyIndicatorUI, engine::Component)

public:
    engine::Ref<engine::RectTransform> m_IndicatorHolder;
    // An arrow, switched off, that the pool copies.
    engine::Ref<engine::SceneObject> m_IndicatorPrefab;
    engine::Vec2 m_IndicatorPadding{20.0f, 20.0f};
    engine::Ref<Characters::EnemyIndicatorList> m_EnemyList;

    static void Reflect(engine::TypeBuilder<EnemyIndicatorUI>& t);
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    struct Placement {
        bool offScreen = false;
        engine::Vec2 position{0.0f};  // in the holder, from its lower-left corner
        float rotation = 0.0f;        // degrees from straight up, counter-clockwise
    };
    // Where the arrow for a viewport point goes in a holder of `size` with `padding`. A point behind the
    // camera (z < 0) is mirrored back to its own side and always counts as off screen.
    static Placement Place(engine::Vec3 viewport, engine::Vec2 size, engine::Vec2 padding);

    const std::vector<engine::Ref<engine::SceneObject>>& Arrows() const { return arrows; }

private:
    std::vector<engine::Ref<engine::SceneObject>> arrows;
    engine::Vec2 holderSize{0.0f};
    engine::Vec2 padding{0.0f};
};

class FarawayEnemyIndicator : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(FarawayEnemyIndicator, KorvaKit::UI::UIPanel)

public:
    static constexpr float DEFAULT_FOV = 65.0f;
    engine::Ref<engine::RectTransform> m_IconRectTrans;
    engine::Vec2 m_ScaleRange{0.6f, 1.6f};
    int m_MaxDistance = 55;

    static void Reflect(engine::TypeBuilder<FarawayEnemyIndicator>& t);
    void Start() override;
    void Update() override;

    // The icon's target scale at distance d with the view's field of view.
    float TargetScale(float distance, float fieldOfView) const;

private:
    engine::Ref<Tessaly::Brackwell::Character> player;
    engine::Ref<Characters::AICharacter> enemy;
    engine::Ref<engine::SceneObject> head;  // the followed head bone
    engine::Ref<Characters::EnemyIndicatorList> list;
    float heightOffset = 0.0f;
};

class AlertIndicatorUI : public engine::Component, public Characters::Behaviours::NPC::IAlertIndicator {
    DORVANE_OBJECT(AlertIndicatorUI, engine::Component)

public:
    engine::Ref<engine::CanvasGroup> m_AlertIndicator;
    float m_AlertIndicationDuration = 1.5f;
    float m_AlertIndicatorAnimationDuration = 0.25f;

    static void Reflect(engine::TypeBuilder<AlertIndicatorUI>& t);
    void ShowIndicator();
    void HideIndicator();
    // IAlertIndicator: what the enemy's alert controller calls.
    void Show() override { ShowIndicator(); }
    void Hide() override { HideIndicator(); }

private:
    engine::Sequence sequence;
};

class HealthBarUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(HealthBarUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::RectTransform> m_HealthBarBgRect;
    engine::Ref<engine::RectTransform> m_HealthBarFillImageBg;
    engine::Ref<engine::RectTransform> m_HealthBarFillImage;
    float m_HealthBarUpdateDuration = 0.25f;
    engine::Ease m_HealthBarEase = engine::Ease::OutQuad;
    bool m_UseProgressCurve = false;
    engine::AnimationCurve m_ProgressCurve;

    static void Reflect(engine::TypeBuilder<HealthBarUI>& t);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnDamage(int damageDealt, int currentHealth);
    void OnRestore();
    void AnimateTo(float fraction);

private:
    engine::Ref<Characters::Health> health;
    engine::Vec2 targetSize{0.0f};
    engine::Tween fill, trail, hideLater;
};

class SpotMeterUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(SpotMeterUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::Image> m_FillImage;
    engine::Ref<engine::SceneObject> m_SpottedText;
    engine::Color m_ColorInitial{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color m_ColorFinal{1.0f, 0.2f, 0.2f, 1.0f};

    static void Reflect(engine::TypeBuilder<SpotMeterUI>& t);
    void Start() override;
    void OnShowCompleted() override;

    void StartTween();
    void StopTween();
    void ResetMeter();
    bool TextShown() const { return textShown; }

private:
    void Fill();
    void OnScoping(bool scoping);
    engine::Ref<Tessaly::Brackwell::Character> character;
    bool textShown = false;
    engine::Tween fillTween, pulse;
};

class TimerUI : public KorvaKit::UI::UIPanel, public Characters::Behaviours::NPC::ICountdownDisplay {
    DORVANE_OBJECT(TimerUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::Image> m_FillImage;
    engine::AnimationCurve m_EaseCurve;

    static void Reflect(engine::TypeBuilder<TimerUI>& t);
    void Update() override;

    void ShowTimer(float duration, bool fillsUp) override;
    void Hide() override {
        running = false;
        UIPanel::Hide();
    }
    // The elapsed fraction; a timer of no length is already over.
    static float Elapsed(double now, double start, float duration);

private:
    double start = 0.0;
    float duration = 0.0f;
    bool fillsUp = true;
    bool running = false;
};

}  // namespace Dorvane::UI

namespace Dorvane {

class ExplosionBehaviour;

class ExplosiveIndicatorUI : public engine::Component {
    DORVANE_OBJECT(ExplosiveIndicatorUI, engine::Component)

public:
    engine::Vec2 m_FromPosition{0.0f, 0.0f};
    engine::Vec2 m_ToPosition{0.0f, 30.0f};
    engine::Ref<engine::RectTransform> m_IndicatorRect;
    float m_Duration = 1.0f;
    engine::Ease m_Ease = engine::Ease::InOutSine;
    engine::Ref<ExplosionBehaviour> m_ExplosiveBehaviour;
    std::string m_SaveKey;

    static void Reflect(engine::TypeBuilder<ExplosiveIndicatorUI>& t);
    void Start() override;
    virtual void Show();
    virtual void Hide();
    void StartAnimation();

protected:
    engine::Sequence sequence;
};

class KamikazeExplosiveUI : public ExplosiveIndicatorUI {
    DORVANE_OBJECT(KamikazeExplosiveUI, ExplosiveIndicatorUI)

public:
    engine::Ref<Characters::AICharacter> m_Character;

    static void Reflect(engine::TypeBuilder<KamikazeExplosiveUI>& t);
    void Start() override;
    void HideUI(Characters::Character& character);
};

}  // namespace Dorvane
