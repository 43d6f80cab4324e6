/*
 * Drives the markers that point at enemies, health, danger and time. The panels react to game
 * events taken up in Awake or Start, or poll state each frame, and then show, hide or animate
 * their widgets. Most animations are kept as handles, because a repeated event must end the
 * running tween before a new one writes the same property. Tweens whose callbacks use the panel
 * are linked to a component's life. The player is found through the game-mode service and may be
 * absent, so uses of it are guarded.
 */
#include "game/ui/hud/Markers.h"

#include "engine/assets/AssetSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/AICharacter.h"
#include "game/characters/ExplosionBehaviour.h"
#include "game/characters/Health.h"
#include "game/characters/RuntimeSets.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerInvincibility.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/GameServices.h"
#include "game/player/kit/ServiceLocator.h"
#include "game/ui/hud/HudTweens.h"

#include <algorithm>
#include <cmath>

namespace Dorvane::UI {

namespace {
// Returns null when there is no locator, no service or no player yet, and also when the player is
// not of this character type, since the cast then fails.
Tessaly::Brackwell::Character* PlayerKitCharacter() {
    if (auto* services = Tessaly::Brackwell::ServiceLocator::Current())
        if (auto* mode = services->TryGet<Tessaly::Brackwell::IGameModeService>())
            return dynamic_cast<Tessaly::Brackwell::Character*>(mode->GetPlayerCharacter());
    return nullptr;
}
// Searches depth first and does not test the root itself. A match deep under the first child wins
// over a direct child that comes later.
engine::SceneObject* FindBelow(engine::SceneObject& root, std::string_view name) {
    for (engine::SceneObject* child : root.Children()) {
        if (child->Name() == name) return child;
        if (engine::SceneObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

// ---- off-screen arrows ----

void EnemyIndicatorUI::Reflect(engine::TypeBuilder<EnemyIndicatorUI>& t) {
    t.Field("m_IndicatorHolder", &EnemyIndicatorUI::m_IndicatorHolder);
    t.Field("m_IndicatorPrefab", &EnemyIndicatorUI::m_IndicatorPrefab);
    t.Field("m_IndicatorPadding", &EnemyIndicatorUI::m_IndicatorPadding);
    t.Field("m_EnemyList", &EnemyIndicatorUI::m_EnemyList);
}

void EnemyIndicatorUI::Awake() {
    // Each scene starts with no marked targets. The mission's own clean-up has done so already when the
    // scene woke; emptying the list again later would lose targets already marked.
    if (m_EnemyList && !GetWorld().FindObjectOfType<Characters::RuntimeSetsCleanup>(true)) m_EnemyList->Cleanup();
    // The template only serves as the source of copies. LateUpdate switches on the copies it
    // needs.
    if (m_IndicatorPrefab) m_IndicatorPrefab->SetActive(false);
}

void EnemyIndicatorUI::Start() {
    // Measured once, so a later change of the holder's size does not reach Place.
    if (m_IndicatorHolder) holderSize = m_IndicatorHolder->Size();
    engine::Vec2 arrow(0.0f);
    if (m_IndicatorPrefab)
        if (auto* rect = m_IndicatorPrefab->GetComponent<engine::RectTransform>()) arrow = rect->Size();
    // Half the arrow plus the margin keeps a centred arrow wholly inside the holder. An arrow 60
    // wide with a padding of 10 stays 40 from the edge.
    padding = arrow * 0.5f + m_IndicatorPadding;
}

// Turns a viewport point, with 0 to 1 across the screen, into an arrow's place and angle. With a
// 1920 × 1080 holder and a pad of 50, a target ahead at (1.5, 0.5) maps to (2880, 540), is clamped
// to (1870, 540) and gets a rotation of -90 degrees, pointing right.
EnemyIndicatorUI::Placement EnemyIndicatorUI::Place(engine::Vec3 viewport, engine::Vec2 size, engine::Vec2 pad) {
    engine::Vec2 p(viewport.x, viewport.y);
    Placement out;
    if (viewport.z < 0.0f) {
        // Behind the camera the projection is mirrored through the centre: turn it back, then push it out
        // to the screen's edge, so the arrow points to the side the target is on.
        engine::Vec2 d = engine::Vec2(0.5f) - p;
        // The larger component decides which edge is met first. For (0.7, 0.5) behind the camera,
        // d is (-0.2, 0), is scaled by 2.5 to (-0.5, 0), and lands on the left edge.
        const float reach = std::max(std::abs(d.x), std::abs(d.y));
        // A target straight behind has no usable direction, and scaling would divide by almost
        // zero, so the arrow goes to the bottom edge.
        if (reach < 1e-4f) d = {0.0f, -0.5f};
        else if (reach < 0.5f) d *= 0.5f / reach;
        p = engine::Vec2(0.5f) + d * 1.001f;
        out.offScreen = true;
    }
    // The bottom tenth of the screen counts as off screen.
    if (p.y > 1.0f || p.y < 0.1f || p.x < 0.0f || p.x > 1.0f) out.offScreen = true;
    // A target in view needs no arrow, so position and rotation keep their defaults and must not
    // be used.
    if (!out.offScreen) return out;
    const engine::Vec2 at = p * size;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A holder narrower than two pads puts the arrow at the pad.
    out.position = {std::clamp(at.x, pad.x, std::max(pad.x, size.x - pad.x)), std::clamp(at.y, pad.y, std::max(pad.y, size.y - pad.y))};
    // Taken from the unclamped point, so the arrow aims at the target and not at its own place on
    // the edge.
    const engine::Vec2 from = at - size * 0.5f;
    // Zero means straight up and positive angles turn counter-clockwise, hence the negated x: a
    // target to the left gives +90.
    out.rotation = (from.x == 0.0f && from.y == 0.0f) ? 0.0f : std::atan2(-from.x, from.y) * engine::math::kRad2Deg;
    return out;
}

// Arrows form a pool that grows to the largest number of targets and is not shrunk. After five
// targets drop to two, arrows 0 and 1 are reused and the other three are switched off. An arrow
// belongs to a list position, not to one particular enemy.
void EnemyIndicatorUI::LateUpdate() {
    if (!m_EnemyList || !m_IndicatorHolder || !m_IndicatorPrefab) return;
    const std::vector<engine::Transform*> targets = m_EnemyList->TargetList();
    while (arrows.size() < targets.size()) {
        engine::SceneObject* arrow = engine::Assets(GetWorld()).Instantiate(*m_IndicatorPrefab, &m_IndicatorHolder->GetObject());
        // Without this exit a failed copy would leave the count unchanged and the loop would not
        // end. The next frame tries again.
        if (!arrow) break;
        arrows.emplace_back(arrow);
    }
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        engine::SceneObject* arrow = arrows[i].Get();
        if (!arrow) continue;
        if (i >= targets.size() || !camera) {
            arrow->SetActive(false);
            continue;
        }
        const engine::Vec3 at = targets[i]->Position() + engine::math::Up * 1.2f;
        const Placement place = Place(camera->WorldToViewportPoint(at), holderSize, padding);
        if (!place.offScreen) {
            arrow->SetActive(false);
            continue;
        }
        if (auto* rect = arrow->GetComponent<engine::RectTransform>()) {
            // The arrows are anchored at the holder's lower-left corner.
            rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            rect->SetAnchoredPosition(place.position);
            rect->SetRotationZ(place.rotation);
        }
        arrow->SetActive(true);
    }
}

// ---- far-enemy icon ----

void FarawayEnemyIndicator::Reflect(engine::TypeBuilder<FarawayEnemyIndicator>& t) {
    t.Field("m_IconRectTrans", &FarawayEnemyIndicator::m_IconRectTrans);
    t.Field("m_ScaleRange", &FarawayEnemyIndicator::m_ScaleRange);
    t.Field("m_MaxDistance", &FarawayEnemyIndicator::m_MaxDistance);
}

void FarawayEnemyIndicator::Start() {
    player.Reset(PlayerKitCharacter());
    enemy.Reset(GetComponentInParent<Characters::AICharacter>(true));
    if (enemy) {
        head.Reset(FindBelow(enemy->GetObject(), "mixamorig:Head"));
        if (auto* activator = enemy->GetComponent<Characters::EnemyIndicatorActivator>()) list.Reset(activator->GetEnemyIndicatorList());
    }
    const float headHeight = head ? head->GetTransform().Position().y : GetTransform().Position().y;
    // Remembers the icon's height above the head so that Update can keep it. An icon at 2.1 over a
    // head at 1.7 stores 0.4, and when the head drops to 1.0 the icon follows to 1.4.
    heightOffset = GetTransform().Position().y - headHeight;
    GetObject().SetActive(true);
}

float FarawayEnemyIndicator::TargetScale(float distance, float fieldOfView) const {
    const float reach = static_cast<float>(std::max(m_MaxDistance, 1));
    const float a = std::clamp(distance * fieldOfView / DEFAULT_FOV / reach, 0.0f, 1.0f);
    return m_ScaleRange.x + a * (m_ScaleRange.y - m_ScaleRange.x);
}

void FarawayEnemyIndicator::Update() {
    // The player may appear after this icon has started, so the lookup is repeated until it
    // succeeds.
    if (!player) player.Reset(PlayerKitCharacter());
    const bool marked = enemy && list && list->Contains(enemy->GetTransform());
    // Compared with the current visibility so that Show and Hide are called on a change and not
    // every frame.
    if (marked && !IsVisible()) UIPanel::Show();
    else if (!marked && IsVisible()) UIPanel::Hide();
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    float fov = camera ? camera->FieldOfView() : DEFAULT_FOV;
    if (player && player->IsScoping() && player->WeaponFOV() > 0.0f) fov = player->WeaponFOV();
    if (m_IconRectTrans && player) {
        const float d = glm::distance(m_IconRectTrans->GetTransform().Position(), player->GetTransform().Position());
        const float target = TargetScale(d, fov);
        const float now = m_IconRectTrans->GetTransform().LocalScale().x;
        // Closes part of the gap each frame: about a sixth at 60 frames a second. The clamp makes
        // a frame longer than 0.1 seconds land on the target instead of overshooting it.
        const float next = now + (target - now) * std::clamp(10.0f * GetWorld().GetTime().DeltaTime(), 0.0f, 1.0f);
        m_IconRectTrans->GetTransform().SetLocalScale(engine::Vec3(next));
    }
    if (head) {
        engine::Vec3 p = GetTransform().Position();
        p.y = head->GetTransform().Position().y + heightOffset;
        GetTransform().SetPosition(p);
    }
}

// ---- alert mark ----

void AlertIndicatorUI::Reflect(engine::TypeBuilder<AlertIndicatorUI>& t) {
    t.Field("m_AlertIndicator", &AlertIndicatorUI::m_AlertIndicator);
    t.Field("m_AlertIndicationDuration", &AlertIndicatorUI::m_AlertIndicationDuration);
    t.Field("m_AlertIndicatorAnimationDuration", &AlertIndicatorUI::m_AlertIndicatorAnimationDuration);
}

void AlertIndicatorUI::ShowIndicator() {
    engine::CanvasGroup* mark = m_AlertIndicator.Get();
    if (!mark) return;
    // A mark still fading from an earlier alert would go on writing alpha and scale over the new
    // one.
    sequence.Kill();
    mark->GetTransform().SetLocalScale(engine::Vec3(0.0f));
    mark->SetAlpha(1.0f);
    sequence = engine::Tweens::Sequence();
    sequence.Append(engine::DOScale(mark->GetTransform(), 1.0f, m_AlertIndicatorAnimationDuration).SetEase(engine::Ease::OutBack))
        .AppendInterval(m_AlertIndicationDuration)
        .Append(HudTweens::Fade(*mark, 0.0f, m_AlertIndicatorAnimationDuration))
        .SetLink(Life());
}

// Fades from whatever alpha the mark has now and leaves its scale alone. ShowIndicator resets
// both, so it can follow at any time.
void AlertIndicatorUI::HideIndicator() {
    sequence.Kill();
    if (engine::CanvasGroup* mark = m_AlertIndicator.Get()) sequence = engine::Tweens::Sequence().Append(HudTweens::Fade(*mark, 0.0f, m_AlertIndicatorAnimationDuration)).SetLink(Life());
}

// ---- health bar ----

void HealthBarUI::Reflect(engine::TypeBuilder<HealthBarUI>& t) {
    t.Field("m_HealthBarBgRect", &HealthBarUI::m_HealthBarBgRect);
    t.Field("m_HealthBarFillImageBg", &HealthBarUI::m_HealthBarFillImageBg);
    t.Field("m_HealthBarFillImage", &HealthBarUI::m_HealthBarFillImage);
    t.Field("m_HealthBarUpdateDuration", &HealthBarUI::m_HealthBarUpdateDuration);
    t.Field("m_HealthBarEase", &HealthBarUI::m_HealthBarEase);
    t.Field("m_UseProgressCurve", &HealthBarUI::m_UseProgressCurve);
    t.Field("m_ProgressCurve", &HealthBarUI::m_ProgressCurve);
}

void HealthBarUI::Awake() {
    UIPanel::Awake();
    health.Reset(GetComponentInParent<Characters::Health>(true));
    if (health) Listen(health->OnRestoreHealth, [this] { OnRestore(); });
}

void HealthBarUI::Start() {
    UIPanel::Hide();
    if (health) {
        Listen(health->OnDamage, [this](int dealt, int current) { OnDamage(dealt, current); });
        Listen(health->OnHealthReset, [this] { UIPanel::Hide(); });
    }
    if (m_HealthBarBgRect) targetSize = m_HealthBarBgRect->SizeDelta();
}

// Ends the punch that OnRestore starts on this transform without keeping a handle or setting a
// link here.
void HealthBarUI::OnDestroy() { engine::DOKill(GetTransform()); }

void HealthBarUI::OnDamage(int, int currentHealth) {
    // Keeps the division valid when the maximum is zero or there is no health component.
    const int max = health ? std::max(health->MaxHealth, 1) : 1;
    float f = static_cast<float>(currentHealth) / static_cast<float>(max);
    if (m_UseProgressCurve) f = m_ProgressCurve.Evaluate(f);
    if (currentHealth <= 0) UIPanel::Hide();
    else UIPanel::Show();
    AnimateTo(f);
}

// Only the width carries the health; the height stays that of the fill image. A background 300
// wide at a fraction of 0.25 gives a fill 75 wide.
void HealthBarUI::AnimateTo(float fraction) {
    if (!m_HealthBarBgRect || !m_HealthBarFillImage) return;
    const engine::Vec2 full = m_HealthBarBgRect->SizeDelta();
    targetSize = {full.x * fraction, m_HealthBarFillImage->SizeDelta().y};
    fill.Kill();
    // An older trail would otherwise keep moving toward the width of an earlier hit.
    trail.Kill();
    engine::Ref<engine::RectTransform> trailing = m_HealthBarFillImageBg;
    const engine::Vec2 to = targetSize;
    const float half = m_HealthBarUpdateDuration * 0.5f;
    const engine::Ease ease = m_HealthBarEase;
    // The rear bar starts only when the front one has arrived and takes half as long, so the lost
    // part stays visible for a while. The rear bar is held by a Ref and tested, since it may be
    // gone by then.
    fill = HudTweens::SizeDelta(*m_HealthBarFillImage, to, m_HealthBarUpdateDuration).SetEase(ease).OnComplete([this, trailing, to, half, ease] {
        if (trailing) trail = HudTweens::SizeDelta(*trailing, {to.x, trailing->SizeDelta().y}, half).SetEase(ease);
    });
}

void HealthBarUI::OnRestore() {
    UIPanel::Show();
    AnimateTo(1.0f);
    engine::DOPunchScale(GetTransform(), engine::Vec3(1.2f), 0.2f, 10, 1.0f);
    // A second restore starts the wait again: restores at 0 and 1.5 seconds hide the bar at 3.5.
    hideLater.Kill();
    // Bound to the bar: a bar that is gone by then is not touched.
    hideLater = engine::Tweens::DelayedCall(2.0f, [this] { UIPanel::Hide(); }, true).SetLink(Life());
}

// ---- spotted meter ----

void SpotMeterUI::Reflect(engine::TypeBuilder<SpotMeterUI>& t) {
    t.Field("m_FillImage", &SpotMeterUI::m_FillImage);
    t.Field("m_SpottedText", &SpotMeterUI::m_SpottedText);
    t.Field("m_ColorInitial", &SpotMeterUI::m_ColorInitial);
    t.Field("m_ColorFinal", &SpotMeterUI::m_ColorFinal);
}

void SpotMeterUI::Start() {
    character.Reset(GetComponentInParent<Tessaly::Brackwell::Character>(true));
    if (!character) character.Reset(PlayerKitCharacter());
    if (character) Listen(character->OnScoping, [this](bool scoping) { OnScoping(scoping); });
    using Characters::Behaviours::Player::PlayerHealth;
    auto* playerHealth = GetComponentInParent<PlayerHealth>(true);
    if (!playerHealth && character) playerHealth = character->GetComponent<PlayerHealth>();
    if (playerHealth)
        Listen(playerHealth->OnDamageReceived, [this](int, int) {
            if (IsVisible()) Show();
            else Fill();
        });
    // The alert belongs to a room, so each room is listened to as it starts.
    if (LevelController* level = LevelController::Instance())
        Listen(level->OnRoomStarted, [this](Environment::Room& room) {
            Listen(room.OnGotAlerted, [this] {
                if (character && character->IsScoping()) Show();
            });
        });
    ResetMeter();
}

// Does not stop fillTween, which would go on filling the meter, so callers that interrupt a fill
// must kill it as well.
void SpotMeterUI::ResetMeter() {
    textShown = false;
    // Must end before the scale is set back to 1, or the pulse would overwrite it.
    pulse.Kill();
    if (m_SpottedText) {
        engine::Tweens::Kill(&m_SpottedText->GetTransform());
        m_SpottedText->GetTransform().SetLocalScale(engine::Vec3(1.0f));
        m_SpottedText->SetActive(false);
    }
    if (m_FillImage) {
        m_FillImage->SetFillAmount(0.0f);
        m_FillImage->SetColor(m_ColorInitial);
    }
}

void SpotMeterUI::OnScoping(bool scoping) {
    const Environment::Room* room = Environment::Room::CurrentRoom();
    // Scoping in before the alert does nothing here. The listener set in Start shows the meter if
    // the player is still scoping when the alert comes.
    if (!room || !room->IsAlerted()) return;
    if (scoping) {
        Show();
    } else {
        fillTween.Kill();
        ResetMeter();
        Hide();
    }
}

// Filling is not started here: it follows from OnShowCompleted once the panel has finished
// showing.
void SpotMeterUI::StartTween() { Show(); }

void SpotMeterUI::StopTween() {
    fillTween.Kill();
    ResetMeter();
    Hide();
}

void SpotMeterUI::OnShowCompleted() {
    UIPanel::OnShowCompleted();
    Fill();
}

void SpotMeterUI::Fill() {
    ResetMeter();
    fillTween.Kill();
    using Characters::Behaviours::Player::PlayerInvincibility;
    const PlayerInvincibility* invincibility = PlayerInvincibility::Instance();
    // The meter takes as long to fill as the player's invincibility lasts, or one second when
    // there is no such component.
    const float duration = invincibility ? invincibility->InvincibilityDuration() : 1.0f;
    // Both lambdas share this value and outlive the call, so it lives on the heap. The tween also
    // keeps its progress without a fill image.
    auto value = std::make_shared<float>(0.0f);
    fillTween = engine::Tweens::To<float>([value] { return *value; },
                                          [this, value](float v) {
                                              *value = v;
                                              if (m_FillImage) m_FillImage->SetFillAmount(v);
                                              // The flag lets the switch happen once per fill. The
                                              // fill is linear, so over two seconds it comes just
                                              // after 1.4.
                                              if (v > 0.7f && !textShown) {
                                                  textShown = true;
                                                  if (m_FillImage) m_FillImage->SetColor(m_ColorFinal);
                                                  if (m_SpottedText) m_SpottedText->SetActive(true);
                                              }
                                          },
                                          1.0f, duration)
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(true)
                    .SetLink(Life())
                    .OnComplete([this] {
                        if (!m_SpottedText) return;
                        // Loops without end, so it runs until ResetMeter kills it. One swell and
                        // return takes 0.5 seconds.
                        pulse = engine::DOScale(m_SpottedText->GetTransform(), 1.15f, 0.25f).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
                    });
}

// ---- hostage timer ----

void TimerUI::Reflect(engine::TypeBuilder<TimerUI>& t) {
    t.Field("m_FillImage", &TimerUI::m_FillImage);
    t.Field("m_EaseCurve", &TimerUI::m_EaseCurve);
}

// Stores the start time instead of counting frames, so time spent while the panel is not yet
// visible still counts.
void TimerUI::ShowTimer(float seconds, bool fills) {
    start = GetWorld().GetTime().TimeSinceStart();
    duration = seconds;
    fillsUp = fills;
    running = true;
    Show();
}

float TimerUI::Elapsed(double now, double startTime, float seconds) {
    // Written as a negation so that NaN is caught along with zero and negative lengths. Such a
    // timer counts as finished at once.
    if (!(seconds > 0.0f)) return 1.0f;
    // Subtracts in double before narrowing, which keeps small steps exact in a long session. The
    // result is not clamped: 12 seconds into a 10-second timer gives 1.2.
    return static_cast<float>((now - startTime) / static_cast<double>(seconds));
}

void TimerUI::Update() {
    if (!running || !IsVisible()) return;
    const float a = m_EaseCurve.Evaluate(Elapsed(GetWorld().GetTime().TimeSinceStart(), start, duration));
    if (m_FillImage) m_FillImage->SetFillAmount(fillsUp ? a : 1.0f - a);
    // Tests the eased value, not the time. With a linear curve a 10-second timer ends at about 9.9
    // seconds, and a curve that stays below 0.99 does not end it.
    if (a >= 0.99f) {
        // Once: the hide animates over several frames.
        running = false;
        Hide();
    }
}

}  // namespace Dorvane::UI

namespace Dorvane {

void ExplosiveIndicatorUI::Reflect(engine::TypeBuilder<ExplosiveIndicatorUI>& t) {
    t.Field("m_FromPosition", &ExplosiveIndicatorUI::m_FromPosition);
    t.Field("m_ToPosition", &ExplosiveIndicatorUI::m_ToPosition);
    t.Field("m_IndicatorRect", &ExplosiveIndicatorUI::m_IndicatorRect);
    t.Field("m_Duration", &ExplosiveIndicatorUI::m_Duration);
    t.Field("m_Ease", &ExplosiveIndicatorUI::m_Ease);
    t.Field("m_ExplosiveBehaviour", &ExplosiveIndicatorUI::m_ExplosiveBehaviour);
    t.Field("m_SaveKey", &ExplosiveIndicatorUI::m_SaveKey);
}

void ExplosiveIndicatorUI::Start() {
    if (auto* room = GetComponentInParent<Environment::Room>(true)) Listen(room->OnRoomReached, [this] { Show(); });
    if (m_ExplosiveBehaviour) Listen(m_ExplosiveBehaviour->OnExploded, [this] { Hide(); });
    // Comes after the listeners are set, since the reached room is what switches the object on
    // again.
    GetObject().SetActive(false);
}

void ExplosiveIndicatorUI::Show() {
    // Each key is shown once across sessions, because the mark is saved on the first showing.
    // Indicators with the same key share that one showing, and an empty key means it is not shown.
    if (m_SaveKey.empty() || engine::PlayerPrefs::GetInt(m_SaveKey, 0) == 1) return;
    GetObject().SetActive(true);
    engine::PlayerPrefs::SetInt(m_SaveKey, 1);
    StartAnimation();
}

void ExplosiveIndicatorUI::Hide() {
    sequence.Kill();
    GetObject().SetActive(false);
}

void ExplosiveIndicatorUI::StartAnimation() {
    sequence.Kill();
    if (!m_IndicatorRect) return;
    engine::Transform& t = m_IndicatorRect->GetTransform();
    // The cycle moves out and back by itself, so Restart joins smoothly when the rectangle begins
    // at m_FromPosition. One cycle lasts twice m_Duration.
    sequence = engine::Tweens::Sequence();
    sequence.Append(engine::DOLocalMove(t, engine::Vec3(m_ToPosition, 0.0f), m_Duration).SetEase(m_Ease))
        .Append(engine::DOLocalMove(t, engine::Vec3(m_FromPosition, 0.0f), m_Duration).SetEase(m_Ease))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(Life());
}

void KamikazeExplosiveUI::Reflect(engine::TypeBuilder<KamikazeExplosiveUI>& t) { t.Field("m_Character", &KamikazeExplosiveUI::m_Character); }

void KamikazeExplosiveUI::Start() {
    ExplosiveIndicatorUI::Start();
    // Added to the base's listeners, so the hint goes away on the character's death as well as on
    // the explosion.
    if (m_Character) Listen(m_Character->OnDead, [this](Characters::Character& dead) { HideUI(dead); });
}

void KamikazeExplosiveUI::HideUI(Characters::Character&) { Hide(); }

}  // namespace Dorvane
