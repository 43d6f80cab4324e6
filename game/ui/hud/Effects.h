/*
 * Declares two groups of screen parts that get their turn in different ways. The effects are plain
 * components that begin in Start or OnEnable, and three of them hold a tween or sequence handle
 * between calls. The rest derive from Element, whose Update calls Tick each frame, but only once
 * the player's inventory is found. A subclass's Tick may therefore use inventoryBehaviour, while
 * nothing in that base rules out a null EquippedWeapon(). ElementText adds a text reference that
 * its subclasses share.
 */
#pragma once
// Small effects that screens put on their widgets (a breathing scale pulse, a colour pulse, a spin, a
// light sweep) and the kit's remaining HUD elements: the weapon picture with its attachments, a canvas
// fader, and texts for ammunition, grenades, interaction prompts and debug values.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"
#include "game/ui/hud/Element.h"

#include <string>

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace Tessaly::Brackwell {
class InteractorBehaviour;
}

namespace Dorvane::Utilities {

// StartBreathing and StopEffect are public, so a screen can drive the pulse itself instead of
// leaving it to Start.
class BreathingEffect : public engine::Component {
    DORVANE_OBJECT(BreathingEffect, engine::Component)

public:
    float m_BrithAmount = 1.1f;
    float m_BrithDuration = 0.6f;
    engine::Ease m_BreathEase = engine::Ease::InOutSine;
    engine::LoopType m_BreathLoopType = engine::LoopType::Yoyo;
    float m_Delay = 0.0f;
    bool m_AutoStart = true;

    static void Reflect(engine::TypeBuilder<BreathingEffect>& t);
    void Start() override;
    void StartBreathing();
    // The scale stays where it is.
    void StopEffect();

private:
    engine::Tween delay;
};

class RotateObjectUI : public engine::Component {
    DORVANE_OBJECT(RotateObjectUI, engine::Component)

public:
    // At that unit the default of 50 averages 25 degrees a second, so a full turn takes 14.4
    // seconds.
    float m_RotateSpeed = 50.0f;  // degrees per 2-second cycle

    static void Reflect(engine::TypeBuilder<RotateObjectUI>& t);
    void Start() override { Rotate(); }
    void Rotate();

private:
    engine::Tween spin;
};

}  // namespace Dorvane::Utilities

namespace Dorvane {

// The default colours differ only in alpha, 1.0 against 0.4, so with them the pulse changes
// opacity and not hue. The class holds no tween handle and declares no stop method.
class BreathingColorEffect : public engine::Component {
    DORVANE_OBJECT(BreathingColorEffect, engine::Component)

public:
    engine::Color m_StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color m_ToColor{1.0f, 1.0f, 1.0f, 0.4f};
    float m_Duration = 1.0f;

    static void Reflect(engine::TypeBuilder<BreathingColorEffect>& t);
    void Start() override { StartEffect(); }
    void StartEffect();
};

}  // namespace Dorvane

namespace Dorvane::UI {

// Hooks OnEnable and OnDisable where the other effects use Start, so the sweep is tied to the
// widget being switched on and off.
class UILightEffect : public engine::Component {
    DORVANE_OBJECT(UILightEffect, engine::Component)

public:
    engine::Vec2 m_ScaleRange{0.8f, 1.2f};
    float m_Duration = 1.0f;

    static void Reflect(engine::TypeBuilder<UILightEffect>& t);
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence sweep;
};

}  // namespace Dorvane::UI

namespace Tessaly::Brackwell::Interface {

// Takes its turn in Tick and not in OnWeaponChange, so it runs each frame even while the same
// weapon stays equipped.
class ImageWeapon : public Element {
    DORVANE_OBJECT(ImageWeapon, Element)

public:
    engine::Color imageColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::Image> imageWeaponBody, imageWeaponGrip, imageWeaponLaser, imageWeaponMuzzle, imageWeaponMagazine,
        imageWeaponScope, imageWeaponScopeDefault;

    static void Reflect(engine::TypeBuilder<ImageWeapon>& t);
    // Shows the sprite, and the image only when there is one and it is not forced hidden.
    static void AssignSprite(engine::Image* image, const std::string& sprite, bool forceHide);

protected:
    void Tick() override;
};

class CanvasAlpha : public Element {
    DORVANE_OBJECT(CanvasAlpha, Element)

public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float interpolationSpeed = 8.0f;
    float cursorUnlockedAlpha = 0.2f;

    static void Reflect(engine::TypeBuilder<CanvasAlpha>& t);

protected:
    void Tick() override;
};

class ElementText : public Element {
    DORVANE_OBJECT(ElementText, Element)

public:
    void Awake() override;

protected:
    engine::Ref<engine::Text> textMesh;
};

// The colour of a count: the empty colour blended toward white by clamp01(current / total × speed); a
// total of 0 counts as empty.
engine::Color CountColour(int current, int total, float emptySpeed, const engine::Color& emptyColor);

class TextAmmunitionCurrent : public ElementText {
    DORVANE_OBJECT(TextAmmunitionCurrent, ElementText)

public:
    bool updateColor = true;
    // By CountColour's formula a speed of 1.5 reaches full white at two thirds of the total. With
    // 10 of 30 left the blend is 10 / 30 × 1.5 = 0.5, which turns the default empty colour into
    // (1, 0.6, 0.6).
    float emptySpeed = 1.5f;
    engine::Color emptyColor{1.0f, 0.2f, 0.2f, 1.0f};

    static void Reflect(engine::TypeBuilder<TextAmmunitionCurrent>& t);

protected:
    void Tick() override;

private:
    // Starts at -1 because no count of zero or more equals it, so a first count of 0 still differs
    // from what is shown.
    int shown = -1;
};

class TextAmmunitionTotal : public ElementText {
    DORVANE_OBJECT(TextAmmunitionTotal, ElementText)

public:
    static void Reflect(engine::TypeBuilder<TextAmmunitionTotal>&) {}

protected:
    void Tick() override;

private:
    int shown = -1;
};

// Unlike the ammunition texts it keeps no last shown value to compare a new count with.
class TextGrenadesCurrent : public ElementText {
    DORVANE_OBJECT(TextGrenadesCurrent, ElementText)

public:
    bool updateColor = true;
    float emptySpeed = 1.5f;
    engine::Color emptyColor{1.0f, 0.2f, 0.2f, 1.0f};

    static void Reflect(engine::TypeBuilder<TextGrenadesCurrent>& t);

protected:
    void Tick() override;
};

class TextInteraction : public Element {
    DORVANE_OBJECT(TextInteraction, Element)

public:
    engine::Ref<engine::Text> textToModify;
    std::string stateName = "Visible";
    engine::Ref<engine::Animator> animator;

    static void Reflect(engine::TypeBuilder<TextInteraction>& t);

protected:
    void Tick() override;

private:
    engine::Ref<InteractorBehaviour> interactor;
};

class TextMouseLock : public ElementText {
    DORVANE_OBJECT(TextMouseLock, ElementText)

public:
    static void Reflect(engine::TypeBuilder<TextMouseLock>&) {}

protected:
    void Tick() override;
};

// Being an Element, this text also waits for the player's inventory before its first Tick.
class TextTimescale : public ElementText {
    DORVANE_OBJECT(TextTimescale, ElementText)

public:
    static void Reflect(engine::TypeBuilder<TextTimescale>&) {}

protected:
    void Tick() override;
};

class TextTutorial : public ElementText {
    DORVANE_OBJECT(TextTutorial, ElementText)

public:
    engine::Ref<engine::Text> prompt;
    engine::Ref<engine::Text> tutorial;

    static void Reflect(engine::TypeBuilder<TextTutorial>& t);
    void Awake() override;

protected:
    void Tick() override;
};

}  // namespace Tessaly::Brackwell::Interface
