/*
 * Runs the tutorial shooting range, its target panel and the swinging hand hints. TutorialLevel
 * waits for the scene transition, starts the mission, then raises targets and opens the panel
 * after a delay. Fallen targets come back through TargetDown, which updates the panel and
 * completes the level at the last counted one. Level and panel are reached through static
 * references that Awake sets and OnDestroy clears. Both hand hints build their motion with
 * AppendSwing; one follows the player's aiming, the other stores a flag so that it is not started
 * again.
 */
#include "game/flow/setpieces/TutorialLevel.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/SceneTransition.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"
#include "game/player/Player.h"
#include "game/player/kit/Character.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/hud/MissionStartUI.h"
#include "game/ui/hud/PlayerUICollection.h"

#include <cmath>

namespace {

Tessaly::Brackwell::Character* PlayerCharacter() {
    auto* player = Dorvane::Characters::Player::Instance();
    return player ? player->AssetCharacter() : nullptr;
}

// The reference is a function-local static, created on first use, so it does not depend on the
// initialisation order of other globals.
engine::Ref<Dorvane::Tutorial_Level_Scripts::TutorialLevel>& CurrentLevel() {
    static engine::Ref<Dorvane::Tutorial_Level_Scripts::TutorialLevel> level;
    return level;
}

engine::Ref<Dorvane::Tutorial_Level_Scripts::TutorialUI>& CurrentPanel() {
    static engine::Ref<Dorvane::Tutorial_Level_Scripts::TutorialUI> panel;
    return panel;
}

// The hand's swing: right, left and back along x, a pause, the same along y, a pause.
void AppendSwing(engine::Sequence& sequence, engine::RectTransform& rect, engine::Vec2 origin, float distance, float duration) {
    // The lambdas refer to the RectTransform itself and run long after this function returns, so
    // it must outlive the sequence. Both callers pass the one on their own object and link the
    // sequence to their own life.
    auto x = [&rect](float to, float seconds) {
        return engine::Tweens::To<float>([&rect] { return rect.AnchoredPosition().x; }, [&rect](float v) { rect.SetAnchoredX(v); },
                                         to, seconds)
            .SetEase(engine::Ease::InOutSine);
    };
    auto y = [&rect](float to, float seconds) {
        return engine::Tweens::To<float>([&rect] { return rect.AnchoredPosition().y; }, [&rect](float v) { rect.SetAnchoredY(v); },
                                         to, seconds)
            .SetEase(engine::Ease::InOutSine);
    };
    // The middle stroke covers twice the distance, so it gets twice the time. With distance 40 and
    // duration 1, x reaches +40 in 0.25 s, -40 in 0.5 s and the origin in 0.25 s; y repeats this
    // after 0.75 s, giving 2.75 s in all. HandTutorialSequence appends the closing pause itself.
    sequence.Append(x(origin.x + distance, 0.25f * duration))
        .Append(x(origin.x - distance, 0.5f * duration))
        .Append(x(origin.x, 0.25f * duration))
        .AppendInterval(0.75f)
        .Append(y(origin.y + distance, 0.25f * duration))
        .Append(y(origin.y - distance, 0.5f * duration))
        .Append(y(origin.y, 0.25f * duration));
}

}  // namespace

void TutorialInformation::Reflect(engine::TypeBuilder<TutorialInformation>& t) {
    t.Field("m_MissionTitle", &TutorialInformation::m_MissionTitle);
    t.Field("m_Brief", &TutorialInformation::m_Brief);
    t.Field("Thumbnail", &TutorialInformation::Thumbnail);
    t.Field("RewardAmount", &TutorialInformation::RewardAmount);
}

namespace Dorvane::Tutorial_Level_Scripts {

// ---- panel ----

void TutorialUI::Reflect(engine::TypeBuilder<TutorialUI>& t) {
    t.Field("m_TargetImageList", &TutorialUI::m_TargetImageList);
    t.Field("m_UnHitTarget", &TutorialUI::m_UnHitTarget);
    t.Field("m_HitTarget", &TutorialUI::m_HitTarget);
    t.Field("m_HoldToAimText", &TutorialUI::m_HoldToAimText);
    t.Field("m_ReleaseToShoot", &TutorialUI::m_ReleaseToShoot);
    t.Field("m_TextOne", &TutorialUI::m_TextOne);
    t.Field("m_TextTwo", &TutorialUI::m_TextTwo);
}

TutorialUI* TutorialUI::Instance() { return CurrentPanel().Get(); }

void TutorialUI::Awake() {
    CurrentPanel().Reset(this);
    UIPanel::Awake();
    SetInstructions(false);
}

void TutorialUI::OnDestroy() {
    scoping.Reset();
    // Another panel may have taken the reference since this one awoke; clearing it then would lose
    // the newer panel.
    if (CurrentPanel().Get() == this) CurrentPanel().Reset();
}

// The two texts are opposites: false shows the hold text, true the release text. Either reference
// may be empty.
void TutorialUI::SetInstructions(bool aiming) {
    if (auto* hold = m_HoldToAimText.Get()) hold->SetActive(!aiming);
    if (auto* release = m_ReleaseToShoot.Get()) release->SetActive(aiming);
}

void TutorialUI::Init(int count) {
    auto pulse = [](engine::SceneObject* text) {
        if (!text) return engine::Tween();
        return engine::DOScale(text->GetTransform(), 1.1f, 0.5f).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
    };
    // The pulses loop without end, so the old ones are killed first; otherwise a second Init would
    // leave two tweens scaling the same text.
    pulseOne.Kill();
    pulseTwo.Kill();
    pulseOne = pulse(m_TextOne.Get());
    pulseTwo = pulse(m_TextTwo.Get());
    // Show only switches markers on, so all are switched off here first. With five markers and a
    // count of 3, the last two stay hidden.
    for (auto& marker : m_TargetImageList)
        if (auto* object = marker.Get()) object->SetActive(false);
    if (auto* character = PlayerCharacter()) scoping = character->OnScoping.Subscribe([this](bool aiming) { OnScoping(aiming); });
    // Must be set before Show, which reads it to decide how many markers to light.
    _targetCount = count;
    SetInstructions(false);
    Show();
}

void TutorialUI::Show() {
    UIPanel::Show();
    // The smaller of the count and the list length wins, and before Init the count is 0, so no
    // marker lights. Showing the panel again puts the unhit sprite back on the counted markers.
    for (int i = 0; i < _targetCount && i < static_cast<int>(m_TargetImageList.size()); ++i) {
        auto* marker = m_TargetImageList[static_cast<std::size_t>(i)].Get();
        if (!marker) continue;
        marker->SetActive(true);
        if (auto* image = marker->GetComponent<engine::Image>()) image->SetSprite(m_UnHitTarget);
    }
}

void TutorialUI::UpdateTargetUI(int currentHitCount) {
    // Hits count from 1 and markers from 0, so the first hit changes marker 0. A count of 0 or one
    // beyond the list changes nothing.
    const int index = currentHitCount - 1;
    if (index < 0 || index >= static_cast<int>(m_TargetImageList.size())) return;
    auto* marker = m_TargetImageList[static_cast<std::size_t>(index)].Get();
    if (!marker) return;
    if (auto* image = marker->GetComponent<engine::Image>()) {
        image->SetSprite(m_HitTarget);
        image->SetAlpha(1.0f);
        // The lambdas hold a raw image pointer, so the tween is linked to the image's life and not
        // to the panel's.
        engine::Tweens::To<engine::Color>([image] { return image->GetColor(); }, [image](engine::Color c) { image->SetColor(c); },
                                          engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 0.1f)
            .SetLink(image->Life());
    }
    engine::DOPunchScale(marker->GetTransform(), engine::Vec3(0.3f), 0.35f, 10, 1.0f).SetEase(engine::Ease::Linear);
}

void TutorialUI::OnScoping(bool aiming) { SetInstructions(aiming); }

// ---- level ----

void TutorialLevel::Reflect(engine::TypeBuilder<TutorialLevel>& t) {
    t.Field("m_Targets", &TutorialLevel::m_Targets);
    t.Field("m_TargetCount", &TutorialLevel::m_TargetCount);
    t.Field("m_InitialSpawnDelay", &TutorialLevel::m_InitialSpawnDelay);
    t.Field("m_TutorialVictoryUI", &TutorialLevel::m_TutorialVictoryUI);
}

TutorialLevel* TutorialLevel::Instance() { return CurrentLevel().Get(); }

void TutorialLevel::Awake() { CurrentLevel().Reset(this); }

void TutorialLevel::OnDestroy() {
    transitionIn.Reset();
    if (CurrentLevel().Get() == this) CurrentLevel().Reset();
}

void TutorialLevel::Start() {
    auto* transition = KorvaKit::SceneLoading::SceneTransition::Instance;
    // Without a running transition there is no completion event to wait for, so the mission starts
    // directly.
    if (KorvaKit::SceneLoading::SceneTransition::IsSceneTransiting && transition) {
        transitionIn = transition->OnSceneTransitionInCompleted.Subscribe([this] {
            transitionIn.Reset();
            TutorialMissionStarted();
        });
        return;
    }
    TutorialMissionStarted();
}

double TutorialLevel::UnscaledNow() const { return GetWorld().GetTime().UnscaledTime(); }

void TutorialLevel::TutorialMissionStarted() {
    // Start reaches this method by two paths and it is public; a second pass would restart the
    // clock and queue another StartTutorial.
    if (missionStarted) return;
    missionStarted = true;
    if (auto* controller = LevelController::Instance()) controller->TutorialMissionStarted();
    engine::Tweens::DelayedCall(m_InitialSpawnDelay, [this] { StartTutorial(); }, true).SetLink(Life());
    // The clock starts with the mission, not with the targets, so the play time includes the spawn
    // delay. With a 1 s delay and the last hit 11.4 s after the targets rise, it is 12.4 s.
    _startedTime = UnscaledNow();
    _playTime = 0.0f;
}

void TutorialLevel::StartTutorial() {
    if (targetsUp) return;
    targetsUp = true;
    // Steps are numbered from 1: with no target down this opens step 1, which the first hit
    // completes.
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->TutorialStepStarted(_targetDownCount + 1);
    SpawnThreeTarget();
    // The tutorial starts itself: the ordinary missions' start panel would hide the range.
    for (MissionStartUI* panel : GetWorld().FindObjectsOfType<MissionStartUI>()) panel->Hide();
    if (auto* player = Characters::Player::Instance())
        if (auto* hud = player->GetObject().GetComponentInChildren<UI::PlayerUICollection>(true)) hud->ShowAll();
    if (auto* panel = TutorialUI::Instance()) panel->Init(m_TargetCount);
}

void TutorialLevel::SpawnTarget() {
    if (_spawnIndex >= static_cast<int>(m_Targets.size())) {
        engine::log::Warning("{}: TutorialLevel.m_Targets has no target {} to raise", GetObject().Path(), _spawnIndex);
        return;
    }
    auto* target = m_Targets[static_cast<std::size_t>(_spawnIndex)].Get();
    // Advanced before the null check, so an empty slot uses up its turn and the next call moves on
    // to the following target.
    ++_spawnIndex;
    if (!target) return;
    // The target gets its range before it is raised, so the link is in place by the time it can be
    // hit.
    target->TutorialLevel = this;
    target->Up();
}

void TutorialLevel::SpawnThreeTarget() {
    for (int i = 0; i < kTargetsRaisedAtStart; ++i) SpawnTarget();
}

void TutorialLevel::TargetDown(Tessaly::Brackwell::Legacy::TargetScript&) {
    // With m_TargetCount 3, the first hit completes step 1 and opens step 2, the second completes
    // 2 and opens 3, and the third completes 3, hides the panel and ends the level. Later hits
    // stop here. Only the number of calls counts; which target fell is not looked at.
    if (completed) return;
    ++_targetDownCount;
    if (auto* panel = TutorialUI::Instance()) panel->UpdateTargetUI(_targetDownCount);
    auto* analytics = Analytics::AnalyticsController::Instance;
    if (analytics) analytics->TutorialStepCompleted(_targetDownCount);
    if (_targetDownCount < m_TargetCount) {
        if (analytics) analytics->TutorialStepStarted(_targetDownCount + 1);
        return;
    }
    if (auto* panel = TutorialUI::Instance()) panel->Hide();
    CompleteLevel();
}

void TutorialLevel::CompleteLevel() {
    if (completed) return;
    // Set before the controller is told, so a hit or a second call arriving meanwhile is ignored.
    completed = true;
    engine::PlayerPrefs::SetInt(kTutorialCompletedKey, 1);
    // Written at once: the screens after the mission may be skipped or the app closed.
    if (!engine::PlayerPrefs::Save()) engine::log::Error("TutorialLevel: the tutorial flag could not be written to disk");
    _playTime = static_cast<float>(UnscaledNow() - _startedTime);
    // Whole seconds are reported, rounded down and never negative: 12.9 becomes 12.
    if (auto* controller = LevelController::Instance())
        controller->TutorialMissionComplete(static_cast<int>(std::floor(std::max(0.0f, _playTime))));
}

// ---- hand in the tutorial ----

void ShootButtonTutorialNew::Reflect(engine::TypeBuilder<ShootButtonTutorialNew>& t) {
    t.Field("m_TutorialHandCanvasGroup", &ShootButtonTutorialNew::m_TutorialHandCanvasGroup);
    t.Field("m_TutorialMoveDistance", &ShootButtonTutorialNew::m_TutorialMoveDistance);
    t.Field("m_TutorialDuration", &ShootButtonTutorialNew::m_TutorialDuration);
}

void ShootButtonTutorialNew::Awake() {
    _tutorialSequence = HandTutorialSequence();
    if (auto* group = m_TutorialHandCanvasGroup.Get()) group->SetAlpha(0.0f);
}

void ShootButtonTutorialNew::Start() {
    // Both sources are optional. Without a character the hand ignores aiming; without a room the
    // swing first starts when the player stops aiming.
    if (auto* character = PlayerCharacter()) scoping = character->OnScoping.Subscribe([this](bool aiming) { OnCharacterScoping(aiming); });
    if (auto* room = GetWorld().FindObjectOfType<Environment::Room>())
        roomReached = room->OnRoomReached.Subscribe([this] { StartTutorialSequence(); });
}

void ShootButtonTutorialNew::OnDestroy() {
    scoping.Reset();
    roomReached.Reset();
    _tutorialSequence.Kill();
}

engine::Sequence ShootButtonTutorialNew::HandTutorialSequence() {
    engine::Sequence sequence = engine::Tweens::Sequence().SetLink(Life());
    if (auto* rect = GetObject().GetComponent<engine::RectTransform>()) {
        anchored = rect->AnchoredPosition();
        if (auto* group = m_TutorialHandCanvasGroup.Get()) {
            sequence.Append(engine::Tweens::To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, 0.3f)
                                .SetEase(engine::Ease::OutSine));
        }
        sequence.AppendInterval(0.3f);
        AppendSwing(sequence, *rect, anchored, m_TutorialMoveDistance, m_TutorialDuration);
        sequence.AppendInterval(0.75f);
    }
    // Yoyo runs the sequence forward and then backward, so the fade-in also serves as a fade-out.
    // It is kept alive and paused because the handlers below restart this same sequence. With a
    // canvas group and a duration of 1, one pass takes 0.3 + 0.3 + 2.75 + 0.75 = 4.1 s.
    sequence.SetLoops(-1, engine::LoopType::Yoyo).SetAutoKill(false).Pause();
    _tutorialSequence = sequence;
    return sequence;
}

void ShootButtonTutorialNew::StartTutorialSequence() {
    if (!_tutorialSequence.IsActive()) return;
    // The delayed lambda uses this component, hence the link to its life.
    engine::Tweens::DelayedCall(0.5f, [this] {
        HandInitialTween();
        _tutorialSequence.Restart();
    }).SetLink(Life());
}

void ShootButtonTutorialNew::OnCharacterScoping(bool aiming) {
    if (!_tutorialSequence.IsActive()) return;
    if (aiming) {
        HandReset();
        _tutorialSequence.Pause();
    } else {
        HandInitialTween();
        // Restart replays the fade-in, which brings back the hand that HandReset made transparent.
        _tutorialSequence.Restart();
    }
}

void ShootButtonTutorialNew::HandInitialTween() {
    // Slides and shrinks the hand from HandReset's pose to its resting one in 0.4 s. With a canvas
    // group the sequence spends 0.6 s on the fade and a wait before it swings, so after a restart
    // the slide is over before the swing moves the same transform.
    engine::DOLocalMove(GetTransform(), {117.0f, -112.0f, 0.0f}, 0.4f).SetEase(engine::Ease::Linear);
    engine::DOScale(GetTransform(), engine::Vec3(1.0f), 0.4f).SetEase(engine::Ease::Linear);
}

void ShootButtonTutorialNew::HandReset() {
    // The pose is set at once, without a tween, and is the starting point for the next
    // HandInitialTween.
    GetTransform().SetLocalScale(engine::Vec3(1.7f));
    GetTransform().SetLocalPosition({311.0f, -415.0f, 0.0f});
    if (auto* group = m_TutorialHandCanvasGroup.Get()) group->SetAlpha(0.0f);
}

}  // namespace Dorvane::Tutorial_Level_Scripts

namespace Dorvane::UI {

void ShootButtonTutorial::Reflect(engine::TypeBuilder<ShootButtonTutorial>& t) {
    t.Field("m_TutorialHand", &ShootButtonTutorial::m_TutorialHand);
    t.Field("m_tutorialHandCanvasGroup", &ShootButtonTutorial::m_tutorialHandCanvasGroup);
    t.Field("m_TutorialInitialDelay", &ShootButtonTutorial::m_TutorialInitialDelay);
    t.Field("m_TutorialMoveDistance", &ShootButtonTutorial::m_TutorialMoveDistance);
    t.Field("m_TutorialDuration", &ShootButtonTutorial::m_TutorialDuration);
}

void ShootButtonTutorial::Start() {
    started = true;
    Subscribe();
    engine::Tweens::DelayedCall(m_TutorialInitialDelay, [this] { ShowShootTutorialIfApplicable(); }, true).SetLink(Life());
}

// The level manager lives for the whole run: the handler must not outlive this scene's hint, so it is
// held only while the hint is enabled.
void ShootButtonTutorial::OnEnable() {
    // The first subscription is left to Start; this one renews it after OnDisable has dropped it.
    if (started) Subscribe();
}

void ShootButtonTutorial::OnDisable() { levelComplete.Reset(); }

void ShootButtonTutorial::Subscribe() {
    // Both Start and OnEnable come here, so a live subscription is kept and not replaced.
    if (levelComplete.Active()) return;
    if (auto* levels = LevelManager::Instance) levelComplete = levels->OnLevelComplete.Subscribe([this] { HideTutorialUI(); });
}

void ShootButtonTutorial::ShowShootTutorialIfApplicable() {
    if (engine::PlayerPrefs::GetInt(SHOOT_BUTTON_TUTORIAL, 0) == 1) return;
    // Set before the rect check, so the hint counts as started even when there is nothing to
    // swing.
    _tutorialStarted = true;
    auto* rect = GetObject().GetComponent<engine::RectTransform>();
    if (auto* hand = m_TutorialHand.Get()) hand->SetActive(true);
    if (!rect) return;
    anchored = rect->AnchoredPosition();
    _tutorialSequence = engine::Tweens::Sequence().SetLink(Life());
    AppendSwing(_tutorialSequence, *rect, anchored, m_TutorialMoveDistance, m_TutorialDuration);
    // The swing ends where it began, at the origin on both axes, so starting over causes no
    // visible jump.
    _tutorialSequence.SetLoops(-1, engine::LoopType::Restart);
}

void ShootButtonTutorial::StoreShown() {
    engine::PlayerPrefs::SetInt(SHOOT_BUTTON_TUTORIAL, 1);
    if (!engine::PlayerPrefs::Save()) engine::log::Error("ShootButtonTutorial: the hint's flag could not be written to disk");
}

void ShootButtonTutorial::HideTutorialUI() {
    levelComplete.Reset();
    _tutorialStarted = false;
    // Stored whether or not the hint had started, so a mission completed within the initial delay
    // also counts.
    StoreShown();
}

void ShootButtonTutorial::OnCharacterScoping(bool) {
    // The first change of aim, in either direction, clears the state and stores the flag; later
    // ones return here without another disk write.
    if (!_tutorialStarted) return;
    _tutorialStarted = false;
    StoreShown();
}

}  // namespace Dorvane::UI
