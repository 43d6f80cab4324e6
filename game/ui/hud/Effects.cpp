/*
 * Small HUD pieces of two kinds: endless tweened motions and colour pulses, and elements that copy
 * character, weapon or world state to images and texts on each tick. The tweened effects stop
 * their earlier run before starting again, so repeated calls do not stack loops. The ticking
 * elements read references held by their base and either skip their work or fall back to a default
 * while these are empty. The ammunition and grenade counters share one colour rule.
 */
#include "game/ui/hud/Effects.h"

#include "engine/anim/Animator.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/Interactable.h"
#include "game/player/kit/Interactor.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/WeaponAttachmentManagerBehaviour.h"
#include "game/player/kit/WeaponBehaviour.h"
#include "game/ui/hud/HudTweens.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Dorvane::Utilities {

void BreathingEffect::Reflect(engine::TypeBuilder<BreathingEffect>& t) {
    t.Field("m_BrithAmount", &BreathingEffect::m_BrithAmount);
    t.Field("m_BrithDuration", &BreathingEffect::m_BrithDuration);
    t.Field("m_BreathEase", &BreathingEffect::m_BreathEase);
    t.Field("m_BreathLoopType", &BreathingEffect::m_BreathLoopType);
    t.Field("m_Delay", &BreathingEffect::m_Delay);
    t.Field("m_AutoStart", &BreathingEffect::m_AutoStart);
}

void BreathingEffect::Start() {
    if (m_AutoStart) StartBreathing();
}

void BreathingEffect::StartBreathing() {
    // Both the running loop and a still pending start are cancelled, or a second call within the
    // delay would leave two loops on one transform.
    engine::DOKill(GetTransform());
    delay.Kill();
    delay = engine::Tweens::DelayedCall(m_Delay, [this] {
                engine::DOScale(GetTransform(), m_BrithAmount, m_BrithDuration).SetEase(m_BreathEase).SetLoops(-1, m_BreathLoopType);
            }, true)
                .SetLink(Life());
}

void BreathingEffect::StopEffect() {
    // Before the delay ends only the pending call exists, and after it only the scale loop. Either
    // may be current, so both are killed.
    delay.Kill();
    engine::DOKill(GetTransform());
}

void RotateObjectUI::Reflect(engine::TypeBuilder<RotateObjectUI>& t) { t.Field("m_RotateSpeed", &RotateObjectUI::m_RotateSpeed); }

void RotateObjectUI::Rotate() {
    spin.Kill();
    engine::Transform& transform = GetTransform();
    // The running total lives in a value shared by the getter and the setter instead of being read
    // back from the transform, whose angles may come back wrapped. From 0 with m_RotateSpeed 90,
    // it reaches 90 after 2 s and 180 after 4 s.
    auto angle = std::make_shared<float>(transform.LocalEulerAngles().z);
    const float start = *angle;
    // Each 2-second cycle adds the same turn: an endless spin at m_RotateSpeed per cycle.
    spin = engine::Tweens::To<float>([angle] { return *angle; },
                                     [angle, t = engine::Ref<engine::SceneObject>(&GetObject())](float a) {
                                         *angle = a;
                                         if (t) {
                                             // Read afresh at each step so that only z is replaced
                                             // and x and y keep what others set.
                                             engine::Vec3 e = t->GetTransform().LocalEulerAngles();
                                             e.z = a;
                                             t->GetTransform().SetLocalEulerAngles(e);
                                         }
                                     },
                                     start + m_RotateSpeed, 2.0f)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Incremental)
               .SetUpdate(true)
               .SetLink(Life());
}

}  // namespace Dorvane::Utilities

namespace Dorvane {

void BreathingColorEffect::Reflect(engine::TypeBuilder<BreathingColorEffect>& t) {
    t.Field("m_StartColor", &BreathingColorEffect::m_StartColor);
    t.Field("m_ToColor", &BreathingColorEffect::m_ToColor);
    t.Field("m_Duration", &BreathingColorEffect::m_Duration);
}

void BreathingColorEffect::StartEffect() {
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    // Stopped before the start colour is set, so that an earlier loop on this image does not write
    // over it.
    engine::Tweens::Kill(image);
    image->SetColor(m_StartColor);
    // Yoyo makes m_Duration the time of one way; there and back takes twice as long.
    UI::HudTweens::Colour(*image, m_ToColor, m_Duration).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace Dorvane

namespace Dorvane::UI {

void UILightEffect::Reflect(engine::TypeBuilder<UILightEffect>& t) {
    t.Field("m_ScaleRange", &UILightEffect::m_ScaleRange);
    t.Field("m_Duration", &UILightEffect::m_Duration);
}

void UILightEffect::OnEnable() {
    sweep.Kill();
    GetTransform().SetLocalScale(engine::Vec3(1.0f));
    sweep = engine::Tweens::Sequence();
    // One cycle lasts m_Duration, half of it towards y and half towards x: a duration of 2 gives
    // one second each.
    sweep.Append(engine::DOScaleX(GetTransform(), m_ScaleRange.y, m_Duration * 0.5f).SetEase(engine::Ease::OutQuad))
        .Append(engine::DOScaleX(GetTransform(), m_ScaleRange.x, m_Duration * 0.5f).SetEase(engine::Ease::OutQuad))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(Life());
}

void UILightEffect::OnDisable() {
    sweep.Kill();
    // The sweep can be cut off at any width, so the scale is put back to keep the object from
    // staying stretched.
    GetTransform().SetLocalScale(engine::Vec3(1.0f));
}

}  // namespace Dorvane::UI

namespace Tessaly::Brackwell::Interface {

void ImageWeapon::Reflect(engine::TypeBuilder<ImageWeapon>& t) {
    t.Field("imageColor", &ImageWeapon::imageColor);
    t.Field("imageWeaponBody", &ImageWeapon::imageWeaponBody);
    t.Field("imageWeaponGrip", &ImageWeapon::imageWeaponGrip);
    t.Field("imageWeaponLaser", &ImageWeapon::imageWeaponLaser);
    t.Field("imageWeaponMuzzle", &ImageWeapon::imageWeaponMuzzle);
    t.Field("imageWeaponMagazine", &ImageWeapon::imageWeaponMagazine);
    t.Field("imageWeaponScope", &ImageWeapon::imageWeaponScope);
    t.Field("imageWeaponScopeDefault", &ImageWeapon::imageWeaponScopeDefault);
}

void ImageWeapon::AssignSprite(engine::Image* image, const std::string& sprite, bool forceHide) {
    if (!image) return;
    image->SetSprite(sprite);
    // An empty sprite disables the image, so a missing part shows nothing instead of a blank
    // rectangle. forceHide does the same for a part whose sprite is set.
    image->SetEnabled(!sprite.empty() && !forceHide);
}

void ImageWeapon::Tick() {
    // Done before the weapon check, so the tint also reaches the images, inactive ones included,
    // while no weapon is equipped.
    for (engine::Image* image : GetObject().GetComponentsInChildren<engine::Image>(true)) image->SetColor(imageColor);
    const WeaponBehaviour* weapon = equippedWeaponBehaviour.Get();
    if (!weapon) return;
    static const std::string none;
    AssignSprite(imageWeaponBody.Get(), weapon->GetSpriteBody(), false);
    const WeaponAttachmentManagerBehaviour* parts = weapon->GetAttachmentManager();
    // Without an attachment manager every part pointer below is null and its image is hidden,
    // while the weapon body still shows.
    const ScopeBehaviour* scopeDefault = parts ? parts->GetEquippedScopeDefault() : nullptr;
    const ScopeBehaviour* scope = parts ? parts->GetEquippedScope() : nullptr;
    AssignSprite(imageWeaponScopeDefault.Get(), scopeDefault ? scopeDefault->GetSprite() : none, !scopeDefault);
    // When the equipped scope is the default one, the image above already draws it, and showing it
    // here too would draw it twice.
    AssignSprite(imageWeaponScope.Get(), scope ? scope->GetSprite() : none, !scope || scope == scopeDefault);
    const MagazineBehaviour* magazine = parts ? parts->GetEquippedMagazine() : nullptr;
    AssignSprite(imageWeaponMagazine.Get(), magazine ? magazine->GetSprite() : none, !magazine);
    const LaserBehaviour* laser = parts ? parts->GetEquippedLaser() : nullptr;
    AssignSprite(imageWeaponLaser.Get(), laser ? laser->GetSprite() : none, !laser);
    const GripBehaviour* grip = parts ? parts->GetEquippedGrip() : nullptr;
    AssignSprite(imageWeaponGrip.Get(), grip ? grip->GetSprite() : none, !grip);
    const MuzzleBehaviour* muzzle = parts ? parts->GetEquippedMuzzle() : nullptr;
    AssignSprite(imageWeaponMuzzle.Get(), muzzle ? muzzle->GetSprite() : none, !muzzle);
}

void CanvasAlpha::Reflect(engine::TypeBuilder<CanvasAlpha>& t) {
    t.Field("canvasGroup", &CanvasAlpha::canvasGroup);
    t.Field("interpolationSpeed", &CanvasAlpha::interpolationSpeed);
    t.Field("cursorUnlockedAlpha", &CanvasAlpha::cursorUnlockedAlpha);
}

void CanvasAlpha::Tick() {
    if (!canvasGroup) {
        Log::ReferenceError(this);
        return;
    }
    // No character counts as an unlocked cursor, so the canvas then eases to cursorUnlockedAlpha.
    const float target = characterBehaviour && characterBehaviour->IsCursorLocked() ? 1.0f : cursorUnlockedAlpha;
    // The share of the remaining gap closed in this frame, capped at 1 so that a long frame lands
    // on the target instead of passing it.
    const float step = std::clamp(GetWorld().GetTime().DeltaTime() * interpolationSpeed, 0.0f, 1.0f);
    canvasGroup->SetAlpha(canvasGroup->Alpha() + (target - canvasGroup->Alpha()) * step);
}

// A subclass with its own Awake must call this one, as TextTutorial does, or textMesh stays empty.
void ElementText::Awake() {
    Element::Awake();
    textMesh.Reset(GetComponent<engine::Text>());
}

// Blends from emptyColor at zero to opaque white, and emptySpeed sets how soon white is reached.
// At speed 2, 6 of 30 gives 0.2 * 2 = 0.4 of the way, and 15 of 30 or more is fully white. A total
// of zero or less counts as empty, which also avoids the division.
engine::Color CountColour(int current, int total, float emptySpeed, const engine::Color& emptyColor) {
    const float fraction = total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
    const float t = std::clamp(fraction * emptySpeed, 0.0f, 1.0f);
    return {emptyColor.r + (1.0f - emptyColor.r) * t, emptyColor.g + (1.0f - emptyColor.g) * t, emptyColor.b + (1.0f - emptyColor.b) * t,
            emptyColor.a + (1.0f - emptyColor.a) * t};
}

void TextAmmunitionCurrent::Reflect(engine::TypeBuilder<TextAmmunitionCurrent>& t) {
    t.Field("updateColor", &TextAmmunitionCurrent::updateColor);
    t.Field("emptySpeed", &TextAmmunitionCurrent::emptySpeed);
    t.Field("emptyColor", &TextAmmunitionCurrent::emptyColor);
}

void TextAmmunitionCurrent::Tick() {
    const WeaponBehaviour* weapon = equippedWeaponBehaviour.Get();
    if (!weapon || !textMesh) return;
    const int current = weapon->GetAmmunitionCurrent();
    // The text is rewritten only when the count differs from the one last shown. The colour below
    // is set on every tick, since it also depends on the total.
    if (current != shown) {
        shown = current;
        textMesh->SetText(std::to_string(current));
    }
    if (updateColor) textMesh->SetColor(CountColour(current, weapon->GetAmmunitionTotal(), emptySpeed, emptyColor));
}

void TextAmmunitionTotal::Tick() {
    const WeaponBehaviour* weapon = equippedWeaponBehaviour.Get();
    if (!weapon || !textMesh) return;
    if (weapon->GetAmmunitionTotal() != shown) {
        shown = weapon->GetAmmunitionTotal();
        textMesh->SetText(std::to_string(shown));
    }
}

void TextGrenadesCurrent::Reflect(engine::TypeBuilder<TextGrenadesCurrent>& t) {
    t.Field("updateColor", &TextGrenadesCurrent::updateColor);
    t.Field("emptySpeed", &TextGrenadesCurrent::emptySpeed);
    t.Field("emptyColor", &TextGrenadesCurrent::emptyColor);
}

void TextGrenadesCurrent::Tick() {
    if (!characterBehaviour || !textMesh) return;
    const int current = characterBehaviour->GetGrenadesCurrent();
    textMesh->SetText(std::to_string(current));
    if (updateColor) textMesh->SetColor(CountColour(current, characterBehaviour->GetGrenadesTotal(), emptySpeed, emptyColor));
}

void TextInteraction::Reflect(engine::TypeBuilder<TextInteraction>& t) {
    t.Field("textToModify", &TextInteraction::textToModify);
    t.Field("stateName", &TextInteraction::stateName);
    t.Field("animator", &TextInteraction::animator);
}

void TextInteraction::Tick() {
    // Searched for until found, inactive children included, then kept.
    if (!interactor && characterBehaviour) interactor.Reset(characterBehaviour->GetComponentInChildren<InteractorBehaviour>(true));
    const InteractorBehaviour* probe = interactor.Get();
    const Interactable* target = probe && probe->CanInteract() ? probe->GetInteractable() : nullptr;
    // Set before the early return, so that losing the target also reaches the animator. The text
    // is left alone in that case and keeps its last wording while the prompt animates away.
    if (animator) animator->SetBool(stateName, target != nullptr);
    if (!target || !textToModify) return;
    std::string upper = target->GetInteractionText();
    // The cast to unsigned char is needed because toupper is undefined for negative values. It
    // works byte by byte, so in the default C locale only a to z change.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    textToModify->SetText(upper);
}

void TextMouseLock::Tick() {
    if (textMesh && characterBehaviour) textMesh->SetText(std::string("Cursor ") + (characterBehaviour->IsCursorLocked() ? "Locked" : "Unlocked"));
}

void TextTimescale::Tick() {
    if (!textMesh) return;
    char value[32];
    // The g format drops trailing zeros: 1 prints as "1" and 0.5 as "0.5".
    std::snprintf(value, sizeof value, "%g", static_cast<double>(GetWorld().GetTime().TimeScale()));
    textMesh->SetText(std::string("Timescale : ") + value);
}

void TextTutorial::Reflect(engine::TypeBuilder<TextTutorial>& t) {
    t.Field("prompt", &TextTutorial::prompt);
    t.Field("tutorial", &TextTutorial::tutorial);
}

void TextTutorial::Awake() {
    ElementText::Awake();
    // Sets the same state that Tick gives for a hidden tutorial, so the two texts do not show
    // together before the first tick.
    if (prompt) prompt->SetEnabled(true);
    if (tutorial) tutorial->SetEnabled(false);
}

void TextTutorial::Tick() {
    // The two texts are exact opposites, and without a character the prompt is the one shown.
    const bool visible = characterBehaviour && characterBehaviour->IsTutorialTextVisible();
    if (tutorial) tutorial->SetEnabled(visible);
    if (prompt) prompt->SetEnabled(!visible);
}

}  // namespace Tessaly::Brackwell::Interface
