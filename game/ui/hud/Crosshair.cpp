/*
 * Sizes, fades and colours the crosshair and plays its hit marks. The crosshair switches on one
 * style object and takes its rectangle, canvas group and image holder from it, so a weapon change
 * redirects all later work to the new style. Shots add to a spread that the tick lets decay, and
 * bandit damage starts marks on the current holder. The colour component asks the crosshair for
 * that same holder in its late update, after checking that a weapon is equipped. Two debug
 * components copy stored preferences to a canvas and a rectangle.
 */
#include "game/ui/hud/Crosshair.h"

#include "engine/app/Engine.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/device/DebugConsole.h"
#include "engine/device/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Bandit.h"
#include "game/characters/GameLayers.h"
#include "game/characters/Health.h"
#include "game/flow/LevelController.h"
#include "game/player/AimHitSelection.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/Weapon.h"
#include "game/ui/hud/HudTweens.h"

#include <algorithm>

namespace Dorvane::UI {

void CrosshairImageHolder::Reflect(engine::TypeBuilder<CrosshairImageHolder>& t) {
    t.Field("Images", &CrosshairImageHolder::Images);
    t.Field("DotImage", &CrosshairImageHolder::DotImage);
    t.Field("m_HitDuration", &CrosshairImageHolder::m_HitDuration);
    t.Field("m_BodyShotScale", &CrosshairImageHolder::m_BodyShotScale);
    t.Field("m_BodyShotCanvas", &CrosshairImageHolder::m_BodyShotCanvas);
    t.Field("m_KillShotInitialScale", &CrosshairImageHolder::m_KillShotInitialScale);
    t.Field("m_KillShotCanvas", &CrosshairImageHolder::m_KillShotCanvas);
    t.Field("m_TargetIcon", &CrosshairImageHolder::m_TargetIcon);
    t.Field("m_ScaleUpDuration", &CrosshairImageHolder::m_ScaleUpDuration);
    t.Field("m_ScaleDownDuration", &CrosshairImageHolder::m_ScaleDownDuration);
    t.Field("m_SustainDuration", &CrosshairImageHolder::m_SustainDuration);
    t.Field("m_HeadShotScale", &CrosshairImageHolder::m_HeadShotScale);
    t.Field("m_HeadshotMarkCanvas", &CrosshairImageHolder::m_HeadshotMarkCanvas);
}

void CrosshairImageHolder::OnDestroy() {
    killSequence.Kill(true);
    headshotSequence.Kill(true);
    hitSequence.Kill(true);
}

void CrosshairImageHolder::ResetMarks() {
    for (engine::CanvasGroup* group : {m_BodyShotCanvas.Get(), m_KillShotCanvas.Get(), m_HeadshotMarkCanvas.Get()})
        if (group) group->SetAlpha(0.0f);
    killSequence.Kill();
    headshotSequence.Kill();
    hitSequence.Kill();
    hitFade.Kill();
    headshotFade.Kill();
}

void CrosshairImageHolder::PlayBodyShot() {
    engine::CanvasGroup* group = m_BodyShotCanvas.Get();
    if (!group) return;
    // Both earlier tweens must stop first, or they would go on writing over the scale and alpha
    // set below.
    hitSequence.Kill();
    hitFade.Kill();
    group->SetAlpha(1.0f);
    group->GetTransform().SetLocalScale(engine::Vec3(1.0f));
    hitSequence = engine::Tweens::Sequence();
    hitSequence.Append(engine::DOScale(group->GetTransform(), m_BodyShotScale, 0.2f)).SetUpdate(true).SetLink(Life());
    // A tween of its own, since it lasts m_HitDuration while the scale takes 0.2 s; whoever stops
    // the mark must kill both. InQuart keeps the mark bright for long: halfway through, alpha is
    // still 1 - 0.5^4, about 0.94.
    hitFade = HudTweens::Fade(*group, 0.0f, m_HitDuration).SetEase(engine::Ease::InQuart);
}

void CrosshairImageHolder::PlayKillShot() {
    engine::CanvasGroup* group = m_KillShotCanvas.Get();
    if (!group) return;
    killSequence.Kill();
    group->SetAlpha(1.0f);
    group->GetTransform().SetLocalScale(engine::Vec3(1.0f));
    // Only hides the body mark. Its fade is stopped by ResetMarks, which the damage handler calls
    // before this method.
    if (m_BodyShotCanvas) m_BodyShotCanvas->SetAlpha(0.0f);
    engine::Image* icon = m_TargetIcon.Get();
    if (icon) {
        icon->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        icon->GetTransform().SetLocalScale(engine::Vec3(0.35f));
    }
    // Three stages: grow, hold, then shrink and fade. With the default durations that is 0.1 +
    // 0.15 + 0.4 = 0.65 s. The icon goes from 0.35 to 1.75, turns red after the hold and shrinks
    // to nothing.
    killSequence = engine::Tweens::Sequence();
    killSequence.Append(engine::DOScale(group->GetTransform(), m_KillShotInitialScale, m_ScaleUpDuration));
    if (icon) killSequence.Join(engine::DOScale(icon->GetTransform(), 1.75f, m_ScaleUpDuration).SetEase(engine::Ease::InQuart));
    killSequence.AppendInterval(m_SustainDuration);
    if (icon) {
        // Holds a Ref instead of the raw pointer and tests it when it runs, as the image may be
        // gone by then.
        killSequence.AppendCallback([icon = engine::Ref<engine::Image>(icon)] {
            if (icon) icon->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
        });
        killSequence.Append(engine::DOScale(icon->GetTransform(), 0.0f, m_ScaleDownDuration).SetEase(engine::Ease::OutQuart));
        killSequence.Join(HudTweens::Fade(*group, 0.5f, m_ScaleDownDuration));
    } else {
        killSequence.Append(HudTweens::Fade(*group, 0.5f, m_ScaleDownDuration));
    }
    killSequence.SetUpdate(true).SetLink(Life());
}

void CrosshairImageHolder::PlayHeadShot() {
    engine::CanvasGroup* group = m_HeadshotMarkCanvas.Get();
    if (!group) return;
    headshotSequence.Kill();
    headshotFade.Kill();
    group->SetAlpha(1.0f);
    engine::Transform& transform = group->GetTransform();
    transform.SetLocalScale(engine::Vec3(1.0f));
    // The last step of the sequence lifts the mark to y = 25, so without this reset the next
    // headshot would start from up there.
    transform.SetLocalPosition(engine::Vec3(0.0f));
    headshotSequence = engine::Tweens::Sequence();
    // The steps take 0.2 + 0.35 + 0.2 = 0.75 s, with the fade running beside them for
    // m_HitDuration. A duration under 0.75 s hides the mark before the lift is over.
    headshotSequence.Append(engine::DOScale(transform, m_HeadShotScale, 0.2f))
        .Append(engine::DOScale(transform, 1.0f, 0.35f))
        .Append(engine::DOLocalMoveY(transform, 25.0f, 0.2f))
        .SetLink(Life());
    headshotFade = HudTweens::Fade(*group, 0.0f, m_HitDuration).SetEase(engine::Ease::InQuart);
}

}  // namespace Dorvane::UI

namespace Tessaly::Brackwell::Interface {

void Crosshair::Reflect(engine::TypeBuilder<Crosshair>& t) {
    t.Field("m_AllStyles", &Crosshair::m_AllStyles);
    t.Field("m_TurnOffHitMarkups", &Crosshair::m_TurnOffHitMarkups);
    t.Field("m_StyleIndex", &Crosshair::m_StyleIndex);
    t.Field("m_SpreadDelta", &Crosshair::m_SpreadDelta);
    t.Field("m_Smoothness", &Crosshair::m_Smoothness);
    t.Field("m_DeAccelerationPerFrame", &Crosshair::m_DeAccelerationPerFrame);
    t.Field("m_Sustain", &Crosshair::m_Sustain);
    t.Field("minMaxScale", &Crosshair::minMaxScale);
    t.Field("defaultScale", &Crosshair::defaultScale);
    t.Field("interpolationSpeed", &Crosshair::interpolationSpeed);
    t.Field("disabledVisibility", &Crosshair::disabledVisibility);
}

void Crosshair::Awake() {
    Element::Awake();
    crosshairVisibility = 1.0f;
    // Shows the style of the authored index until a weapon change picks another, and gives Start
    // the rectangle it sizes.
    ApplyStyle();
}

Character* Crosshair::KitCharacter() {
    // The cast is kept once it succeeds. While it gives null, each call tries again, which lets
    // Tick pick up a character that Start did not find.
    if (!character) character.Reset(dynamic_cast<Character*>(characterBehaviour.Get()));
    return character.Get();
}

void Crosshair::Start() {
    Resolve();
    if (mainRectTransform) mainRectTransform->SetSizeDelta({defaultScale, defaultScale});
    if (Character* kit = KitCharacter()) {
        Listen(kit->OnWeaponFired, [this] { OnShoot(); });
        // Tells Tick not to listen a second time; two handlers would add the spread twice for each
        // shot.
        subscribedToCharacter = true;
    }
    // The bandits of the scene as it stands now; later ones get no marks.
    for (auto* bandit : GetWorld().FindObjectsOfType<Dorvane::Characters::Bandit>())
        if (auto* health = bandit->GetComponent<Dorvane::Characters::Health>())
            banditHealth.push_back(health->OnDamage.Subscribe([this](int damage, int current) { OnBanditTakeDamage(damage, current); }));
}

void Crosshair::OnWeaponChange() {
    // A behaviour that is not a Weapon leaves the index, base size and limits as they were.
    if (auto* weapon = dynamic_cast<Weapon*>(equippedWeaponBehaviour.Get())) {
        m_StyleIndex = static_cast<int>(weapon->CrossHairType);
        defaultScale = weapon->DefaultValue;
        minMaxScale = weapon->MinMaxScale;
    }
    ApplyStyle();
    // Comes after ApplyStyle so that it clears the holder just switched in, whose marks may have
    // been left in mid-animation.
    if (imageHolder) imageHolder->ResetMarks();
}

void Crosshair::ApplyStyle() {
    for (const auto& style : m_AllStyles)
        if (style) style->SetActive(false);
    // With no usable style at the index, all styles stay hidden and the three references below are
    // not renewed.
    if (m_StyleIndex < 0 || m_StyleIndex >= static_cast<int>(m_AllStyles.size()) || !m_AllStyles[static_cast<std::size_t>(m_StyleIndex)])
        return;
    engine::SceneObject& style = *m_AllStyles[static_cast<std::size_t>(m_StyleIndex)];
    style.SetActive(true);
    // A style that lacks one of these components leaves that reference empty; without the
    // rectangle or the group, Tick logs an error and does nothing more.
    mainRectTransform.Reset(style.GetComponent<engine::RectTransform>());
    crosshairCanvasGroup.Reset(style.GetComponent<engine::CanvasGroup>());
    imageHolder.Reset(style.GetComponent<Dorvane::UI::CrosshairImageHolder>());
}

void Crosshair::Tick() {
    Character* kit = KitCharacter();
    if (!crosshairCanvasGroup || !mainRectTransform || !kit) {
        Log::ReferenceError(this);
        return;
    }
    if (!subscribedToCharacter) {
        // A character found after the first frame is followed from now on.
        Listen(kit->OnWeaponFired, [this] { OnShoot(); });
        subscribedToCharacter = true;
    }
    if (!movement) movement.Reset(kit->GetComponent<MovementBehaviour>());
    if (!movement) {
        Log::ReferenceError(this);
        return;
    }
    // Aiming or a holstered weapon is tested first and wins: reloading while aiming gives 0, not
    // disabledVisibility.
    float target = 1.0f;
    if (kit->IsAiming() || kit->IsHolstered()) target = 0.0f;
    else if (kit->IsRunning() || kit->IsInspecting() || kit->IsReloading() || kit->IsMeleeing() || kit->IsThrowingGrenade() || kit->IsLowered())
        target = disabledVisibility;
    const float dt = GetWorld().GetTime().DeltaTime();
    // Closes a share of the gap each frame. With speed 7 and a 0.02 s frame the share is 0.14, so
    // going from 1 towards 0 gives 0.86, then about 0.74. The clamp keeps a long frame from
    // overshooting the target.
    crosshairVisibility += (std::clamp(target, 0.0f, 1.0f) - crosshairVisibility) * std::clamp(dt * interpolationSpeed, 0.0f, 1.0f);
    UpdateSize(dt);
    crosshairCanvasGroup->SetAlpha(crosshairVisibility);
}

void Crosshair::UpdateSize(float dt) {
    float size = mainRectTransform->SizeDelta().x;
    float target = defaultScale + _deltaScale;
    // The aim target narrows the crosshair only when no spread is left from firing, so shots at an
    // enemy still widen it.
    if (_deltaScale <= 0.0f) {
        const Dorvane::IAimHitSelector* selector = Dorvane::IAimHitSelector::Current();
        const engine::SceneObject* hit = selector ? selector->HitObject() : nullptr;
        // Shows only where the base size is above the lower limit: a base of 80 with a delta of 5
        // gives 70, while a base of 50 with a limit of 50 stays at 50.
        if (hit && (hit->Layer() == Dorvane::GameLayers::Interactable || hit->Layer() == Dorvane::GameLayers::Bandit))
            target -= 2.0f * m_SpreadDelta;
    }
    // The upper bound is raised to the lower one if the pair is authored the wrong way round,
    // because std::clamp is undefined when its bounds are reversed.
    target = std::clamp(target, minMaxScale.x, std::max(minMaxScale.x, minMaxScale.y));
    size += (target - size) * std::clamp(m_Smoothness * dt, 0.0f, 1.0f);
    mainRectTransform->SetSizeDelta({size, size});
    // Per frame, not per second: the width closes faster at higher frame rates.
    _currentSustain -= dt;
    // Starts once the sustain time since the last shot has run out. With the defaults, three quick
    // shots leave a spread of 15, which is gone after 8 frames at 2 per frame.
    if (_currentSustain < 0.0f) _deltaScale = std::max(_deltaScale - m_DeAccelerationPerFrame, 0.0f);
}

// The spread itself has no ceiling; only the size is clamped. With the defaults, 40 quick shots
// make 200, a target of 250 held at 200, so the first 25 frames of decay do not narrow the
// crosshair. Each shot also restarts the sustain wait.
void Crosshair::OnShoot() {
    _deltaScale += m_SpreadDelta;
    _currentSustain = m_Sustain;
}

// The health left decides the mark, not the damage dealt: zero or below is a kill. Clearing first
// means a kill straight after a hit shows the kill mark alone.
void Crosshair::OnBanditTakeDamage(int, int currentHealth) {
    if (m_TurnOffHitMarkups || !imageHolder) return;
    imageHolder->ResetMarks();
    if (currentHealth <= 0) imageHolder->PlayKillShot();
    else imageHolder->PlayBodyShot();
}

}  // namespace Tessaly::Brackwell::Interface

namespace Dorvane {

namespace {
// Null when no engine is running or it has no console; the testers then apply their preference
// once, on Start, and follow no changes.
engine::device::DebugConsole* DebugOptions() {
    engine::Engine* current = engine::Engine::Current();
    return current ? current->Services().debugConsole.get() : nullptr;
}
}  // namespace

void CrosshairColorDecider::Reflect(engine::TypeBuilder<CrosshairColorDecider>& t) {
    t.Field("m_HostageColor", &CrosshairColorDecider::m_HostageColor);
    t.Field("m_EnemyColor", &CrosshairColorDecider::m_EnemyColor);
    t.Field("m_DefaultColor", &CrosshairColorDecider::m_DefaultColor);
}

void CrosshairColorDecider::Awake() {
    crosshair.Reset(GetComponent<Tessaly::Brackwell::Interface::Crosshair>());
    SubscribeToLevel();
}

// Again on the first frame: the level controller may be created after the HUD canvas.
void CrosshairColorDecider::Start() { SubscribeToLevel(); }

void CrosshairColorDecider::SubscribeToLevel() {
    LevelController* level = LevelController::Instance();
    // Called from both Awake and Start, so the flag keeps the second call from adding another
    // handler, and a missing level leaves it unset for a later try.
    if (subscribed || !level) return;
    subscribed = true;
    Listen(level->OnRoomCompleted, [this](Environment::Room&) { SetColor(m_DefaultColor); });
}

engine::Color CrosshairColorDecider::TargetColour() const {
    const IAimHitSelector* selector = IAimHitSelector::Current();
    const engine::SceneObject* hit = selector ? selector->HitObject() : nullptr;
    if (!hit) return m_DefaultColor;
    if (hit->Layer() == GameLayers::Interactable || hit->Layer() == GameLayers::Bandit) return m_EnemyColor;
    if (hit->Layer() == GameLayers::HostageRagdoll) return m_HostageColor;
    return m_DefaultColor;
}

void CrosshairColorDecider::LateUpdate() {
    if (!crosshair || !crosshair->EquippedWeapon()) return;
    UI::CrosshairImageHolder* holder = crosshair->ImageHolder();
    if (!holder) return;
    const engine::Color target = TargetColour();
    // The dot serves as the record of the colour now showing, so no separate state goes stale when
    // the style changes. The limit of 1e-10 on the squared distance means a difference of about
    // 1e-5 in one channel. A holder without a dot is recoloured every frame.
    if (holder->DotImage) {
        const engine::Color now = holder->DotImage->GetColor();
        const float dr = now.r - target.r, dg = now.g - target.g, db = now.b - target.b, da = now.a - target.a;
        if (dr * dr + dg * dg + db * db + da * da < 1e-10f) return;
    }
    SetColor(target);
}

void CrosshairColorDecider::SetColor(const engine::Color& colour) {
    UI::CrosshairImageHolder* holder = crosshair ? crosshair->ImageHolder() : nullptr;
    if (!holder) return;
    for (const auto& image : holder->Images)
        if (image) image->SetColor(colour);
    if (holder->DotImage) holder->DotImage->SetColor(colour);
}

void CrosshairCanvasTester::Start() {
    Apply();
    if (engine::device::DebugConsole* options = DebugOptions())
        debugOptions = options->OnPropertyChanged.Subscribe([this](const std::string& name) {
            if (name == kKey) Apply();
        });
}

void CrosshairCanvasTester::Apply() {
    // An absent key reads as 0 and turns the flag off.
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->SetPixelPerfect(engine::PlayerPrefs::GetInt(kKey, 0) != 0);
}

void CrosshairThicknessTester::Start() {
    Apply();
    if (engine::device::DebugConsole* options = DebugOptions())
        debugOptions = options->OnPropertyChanged.Subscribe([this](const std::string& name) {
            if (name == kKey) Apply();
        });
}

void CrosshairThicknessTester::Apply() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    // The present width is the fallback, so an absent key leaves the rectangle as it is.
    const float width = engine::PlayerPrefs::GetFloat(kKey, rect->SizeDelta().x);
    rect->SetSizeDelta({width, rect->SizeDelta().y});
}

}  // namespace Dorvane
