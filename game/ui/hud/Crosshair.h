#pragma once
// The crosshair: a style object per weapon, wider with each shot and back after a sustain time, tighter on
// an enemy or interactable, faded while aiming, running or busy, with hit and kill marks for bandits; a
// companion colours it by what the aim ray hits, and two debug components apply its debug settings.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "game/ui/hud/Element.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

namespace Tessaly::Brackwell {
class Character;
class MovementBehaviour;
}  // namespace Tessaly::Brackwell

namespace Dorvane::UI {

class CrosshairImageHolder : public engine::Component {
    DORVANE_OBJECT(CrosshairImageHolder, engine::Component)

public:
    std::vector<engine::Ref<engine::Image>> Images;
    engine::Ref<engine::Image> DotImage;
    float m_HitDuration = 1.0f;
    float m_BodyShotScale = 1.0f;
    engine::Ref<engine::CanvasGroup> m_BodyShotCanvas;
    float m_KillShotInitialScale = 1.0f;
    engine::Ref<engine::CanvasGroup> m_KillShotCanvas;
    engine::Ref<engine::Image> m_TargetIcon;
    float m_ScaleUpDuration = 0.1f;
    float m_ScaleDownDuration = 0.4f;
    float m_SustainDuration = 0.15f;
    float m_HeadShotScale = 1.0f;
    engine::Ref<engine::CanvasGroup> m_HeadshotMarkCanvas;

    static void Reflect(engine::TypeBuilder<CrosshairImageHolder>& t);
    void OnDestroy() override;

    // Every mark hidden and every running mark stopped, its separate fades included, so an older fade can
    // never bring a mark back over a newer one.
    void ResetMarks();
    void PlayBodyShot();
    void PlayKillShot();
    void PlayHeadShot();

private:
    engine::Sequence killSequence, headshotSequence, hitSequence;
    engine::Tween hitFade, headshotFade;
};

}  // namespace Dorvane::UI

namespace Tessaly::Brackwell::Interface {

class Crosshair : public Element {
    DORVANE_OBJECT(Crosshair, Element)

public:
    std::vector<engine::Ref<engine::SceneObject>> m_AllStyles;
    bool m_TurnOffHitMarkups = false;
    int m_StyleIndex = 0;
    float m_SpreadDelta = 5.0f;
    float m_Smoothness = 20.0f;
    float m_DeAccelerationPerFrame = 2.0f;
    float m_Sustain = 0.5f;
    engine::Vec2 minMaxScale{50.0f, 200.0f};
    float defaultScale = 50.0f;
    float interpolationSpeed = 7.0f;
    float disabledVisibility = 1.0f;

    static void Reflect(engine::TypeBuilder<Crosshair>& t);
    void Awake() override;
    void Start() override;

    void OnShoot();
    void OnBanditTakeDamage(int damageDealt, int currentHealth);

    Dorvane::UI::CrosshairImageHolder* ImageHolder() const { return imageHolder.Get(); }
    engine::RectTransform* ActiveRect() const { return mainRectTransform.Get(); }
    engine::CanvasGroup* ActiveGroup() const { return crosshairCanvasGroup.Get(); }
    float Visibility() const { return crosshairVisibility; }
    float DeltaScale() const { return _deltaScale; }

protected:
    void Tick() override;
    void OnWeaponChange() override;

private:
    void ApplyStyle();
    void UpdateSize(float dt);
    // The player's kit character, found under the player (or through the game-mode service).
    Character* KitCharacter();

    float _deltaScale = 0.0f;
    float _currentSustain = 0.0f;
    float crosshairVisibility = 1.0f;
    bool subscribedToCharacter = false;
    engine::Ref<engine::CanvasGroup> crosshairCanvasGroup;
    engine::Ref<engine::RectTransform> mainRectTransform;
    engine::Ref<Dorvane::UI::CrosshairImageHolder> imageHolder;
    engine::Ref<MovementBehaviour> movement;
    engine::Ref<Character> character;
    std::vector<engine::Subscription> banditHealth;
};

}  // namespace Tessaly::Brackwell::Interface

namespace Dorvane {

class CrosshairColorDecider : public engine::Component {
    DORVANE_OBJECT(CrosshairColorDecider, engine::Component)

public:
    engine::Color m_HostageColor{0.3f, 0.9f, 0.4f, 1.0f};
    engine::Color m_EnemyColor{1.0f, 0.25f, 0.2f, 1.0f};
    engine::Color m_DefaultColor{1.0f, 1.0f, 1.0f, 1.0f};

    static void Reflect(engine::TypeBuilder<CrosshairColorDecider>& t);
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void SetColor(const engine::Color& colour);
    // By the layer of what the aim ray hits: enemies and explosive props, hostages, anything else.
    engine::Color TargetColour() const;

private:
    void SubscribeToLevel();
    engine::Ref<Tessaly::Brackwell::Interface::Crosshair> crosshair;
    bool subscribed = false;
};

// Debug: the canvas's pixel-perfect flag from "crosshair_pixel_perfect_key".
class CrosshairCanvasTester : public engine::Component {
    DORVANE_OBJECT(CrosshairCanvasTester, engine::Component)

public:
    static constexpr const char* kKey = "crosshair_pixel_perfect_key";
    static void Reflect(engine::TypeBuilder<CrosshairCanvasTester>&) {}
    void Start() override;
    void Apply();

private:
    engine::Subscription debugOptions;
};

// Debug: the rectangle's width from "crosshair_thickness_key".
class CrosshairThicknessTester : public engine::Component {
    DORVANE_OBJECT(CrosshairThicknessTester, engine::Component)

public:
    static constexpr const char* kKey = "crosshair_thickness_key";
    static void Reflect(engine::TypeBuilder<CrosshairThicknessTester>&) {}
    void Start() override;
    void Apply();

private:
    engine::Subscription debugOptions;
};

}  // namespace Dorvane
