#pragma once
// The tutorial mission: a shooting range whose pop-up targets the player shoots while a small panel
// counts them down and says to hold fire to aim and release it to shoot. It starts the mission through
// the level controller's tutorial entry once the scene transition has revealed the range, raises the
// first three targets after a real-time delay, reports each target as a tutorial step and, when the
// last counted target is down, stores the tutorial flag and completes the mission with its play time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "framework/UIPanel.h"
#include "game/player/kit/TargetScript.h"

#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
}

namespace Dorvane::UI {

// The tutorial's victory panel (nothing in the flow shows it; the mission-complete screens follow).
class TutorialVictoryUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(TutorialVictoryUI, KorvaKit::UI::UIPanel)

public:
    static void Reflect(engine::TypeBuilder<TutorialVictoryUI>&) {}
};

}  // namespace Dorvane::UI

// The record the mission map's card shows for the tutorial.
struct TutorialInformation {
    std::string m_MissionTitle;
    std::string m_Brief;
    std::string Thumbnail;
    int RewardAmount = 0;

    static void Reflect(engine::TypeBuilder<TutorialInformation>& t);
};

namespace Dorvane::Tutorial_Level_Scripts {

class TutorialUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(TutorialUI, KorvaKit::UI::UIPanel)

public:
    std::vector<engine::Ref<engine::SceneObject>> m_TargetImageList;
    std::string m_UnHitTarget;
    std::string m_HitTarget;
    engine::Ref<engine::SceneObject> m_HoldToAimText;
    engine::Ref<engine::SceneObject> m_ReleaseToShoot;
    engine::Ref<engine::SceneObject> m_TextOne;
    engine::Ref<engine::SceneObject> m_TextTwo;

    static void Reflect(engine::TypeBuilder<TutorialUI>& t);
    static TutorialUI* Instance();

    void Awake() override;
    void OnDestroy() override;

    void Init(int count);
    void Show() override;
    void UpdateTargetUI(int currentHitCount);
    void OnScoping(bool aiming);
    int TargetCount() const { return _targetCount; }

private:
    void SetInstructions(bool aiming);

    int _targetCount = 0;
    engine::Subscription scoping;
    engine::Tween pulseOne;
    engine::Tween pulseTwo;
};

class TutorialLevel : public engine::Component, public Tessaly::Brackwell::Legacy::ITargetRange {
    DORVANE_OBJECT(TutorialLevel, engine::Component)

public:
    static constexpr const char* kTutorialCompletedKey = "Tutorialcompleted";
    static constexpr int kTargetsRaisedAtStart = 3;

    std::vector<engine::Ref<Tessaly::Brackwell::Legacy::TargetScript>> m_Targets;
    int m_TargetCount = 3;
    float m_InitialSpawnDelay = 1.0f;  // unscaled seconds between the mission's start and the first targets
    engine::Ref<UI::TutorialVictoryUI> m_TutorialVictoryUI;

    static void Reflect(engine::TypeBuilder<TutorialLevel>& t);
    static TutorialLevel* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int TargetCount() const { return m_TargetCount; }
    int TargetDownCount() const { return _targetDownCount; }
    bool IsStarted() const { return missionStarted; }
    bool AreTargetsUp() const { return targetsUp; }
    bool IsCompleted() const { return completed; }
    float PlayTime() const { return _playTime; }

    void TutorialMissionStarted();
    void StartTutorial();
    void SpawnTarget();
    void SpawnThreeTarget();
    void TargetDown(Tessaly::Brackwell::Legacy::TargetScript& target) override;
    void CompleteLevel();

private:
    double UnscaledNow() const;

    int _targetDownCount = 0;
    int _spawnIndex = 0;
    double _startedTime = 0.0;
    float _playTime = 0.0f;
    bool missionStarted = false;
    bool targetsUp = false;
    bool completed = false;
    engine::Subscription transitionIn;
};

// The looping hand over the shoot button inside the tutorial: it swings once the first room is reached
// and hides while the player aims.
class ShootButtonTutorialNew : public engine::Component {
    DORVANE_OBJECT(ShootButtonTutorialNew, engine::Component)

public:
    engine::Ref<engine::CanvasGroup> m_TutorialHandCanvasGroup;
    float m_TutorialMoveDistance = 40.0f;
    float m_TutorialDuration = 1.0f;

    static void Reflect(engine::TypeBuilder<ShootButtonTutorialNew>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartTutorialSequence();
    void OnCharacterScoping(bool aiming);
    engine::Sequence HandTutorialSequence();
    void HandInitialTween();
    void HandReset();
    bool IsSwinging() const { return _tutorialSequence.IsPlaying(); }

private:
    engine::Sequence _tutorialSequence;
    engine::Vec2 anchored{0.0f};
    engine::Subscription scoping;
    engine::Subscription roomReached;
};

}  // namespace Dorvane::Tutorial_Level_Scripts

namespace Dorvane::UI {

// The one-time hand over the shoot button in ordinary missions: shown until a mission with it completes
// (or the player aims), which stores "shoot_tutorial" = 1 for good.
class ShootButtonTutorial : public engine::Component {
    DORVANE_OBJECT(ShootButtonTutorial, engine::Component)

public:
    static constexpr const char* SHOOT_BUTTON_TUTORIAL = "shoot_tutorial";

    engine::Ref<engine::SceneObject> m_TutorialHand;
    engine::Ref<engine::CanvasGroup> m_tutorialHandCanvasGroup;
    float m_TutorialInitialDelay = 1.0f;  // unscaled seconds
    float m_TutorialMoveDistance = 40.0f;
    float m_TutorialDuration = 1.0f;

    static void Reflect(engine::TypeBuilder<ShootButtonTutorial>& t);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowShootTutorialIfApplicable();
    void HideTutorialUI();
    void OnCharacterScoping(bool aiming);
    bool TutorialStarted() const { return _tutorialStarted; }
    bool IsListeningForLevelComplete() const { return levelComplete.Active(); }

private:
    void Subscribe();
    void StoreShown();

    bool started = false;
    bool _tutorialStarted = false;
    engine::Vec2 anchored{0.0f};
    engine::Sequence _tutorialSequence;
    engine::Subscription levelComplete;
};

}  // namespace Dorvane::UI
