#pragma once
// A bot that plays the real player through the player's input actions, as a person at the screen would:
// it looks towards a bandit it can see, with a human's reaction time and aim error, peeks out of cover by
// holding fire, pulls the trigger once the sights are on the bandit, goes back into cover after a few
// shots or when hit, reloads an empty magazine and changes weapon when a reload will not come. It owns no
// game rule: it never touches health or damage, and the enemies shoot back, so it can lose.
//
// Its whole view of the game is BotSenses (camera, bandits in sight, magazine) plus the player's cover
// and input block, and whether its on-screen controls show; its whole effect is BotHands (the input actions).
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/bot/AimError.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotSenses.h"
#include "game/bot/BotTally.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessaly::Brackwell {
class Character;
namespace Legacy {
class TargetScript;
}
}  // namespace Tessaly::Brackwell
namespace Dorvane::Characters {
class Character;
namespace Behaviours::Player {
class PlayerCoverBehaviour;
class PlayerInputListener;
}  // namespace Behaviours::Player
}  // namespace Dorvane::Characters
namespace Dorvane::UI {
class PlayerUICollection;
}

namespace Dorvane::Bot {

// How the bot plays; seconds are real (unscaled) time, as a person's are.
struct BotTuning {
    AimErrorTuning aim;
    float turnShare = 0.22f;          // share of the aim error the look closes each frame
    float maxTurnDegreesPerSecond = 300.0f;
    float headShare = 0.4f;           // of the targets, aimed at the head when it shows
    float fireConeDegrees = 1.2f;     // at least; widened to the body part's size on the screen
    float hostageMarginDegrees = 0.05f; // beyond the spread, kept clear of hostages around the line of fire
    float pullPauseMin = 0.14f;       // between trigger pulls of a semi-automatic weapon
    float pullPauseMax = 0.26f;
    int shotsPerPeekMin = 3;
    int shotsPerPeekMax = 6;
    float peekMinSeconds = 1.2f;      // the longest a peek lasts, drawn per peek
    float peekMaxSeconds = 2.2f;
    float restMinSeconds = 0.25f;     // in cover between peeks
    float restMaxSeconds = 0.6f;
    float searchSeconds = 1.2f;       // a peek that finds nobody ends after this
    float sweepDegreesPerSecond = 45.0f;
    float sweepHalfWidthDegrees = 40.0f;
    float reloadInCoverBelow = 0.4f;  // share of the magazine under which a rest in cover reloads
    float correctAfterSeconds = 0.4f; // sights held off the bandit this long are set again
    float stuckSeconds = 1.5f;
    float closeThreatMeters = 7.0f;   // a bandit this near is shot first
    float pointBlankMeters = 1.8f;    // nearer than this the eye, not the muzzle, lines up the shot        // a target the view cannot reach is given up for a while
    float switchAfterSeconds = 1.5f;  // an empty weapon that does not reload this long is changed
    float zoneButtonDelay = 0.6f;     // from a zone's button showing to the press
};

class PlayerBot final : public engine::Component {
    DORVANE_OBJECT(PlayerBot, engine::Component)

public:
    std::uint32_t m_Seed = 1;
    // Looks out and keeps the scope up but never shoots: fire is held only while the magazine is empty
    // (the shipped weapons start so) or a semi-automatic weapon is still behind cover, and never reloaded.
    bool m_HoldFire = false;
    BotTuning m_Tuning;


    void Awake() override;
    void Update() override;
    void OnDisable() override;

    const ShotCounts& Counts() const { return tally.Counts(); }
    // The bandit the bot is after, or null.
    Characters::Character* Target() const { return target.Get(); }
    bool IsPeeking() const { return hands.FireHeld(); }
    // What the bot is doing, for a run's log: phase, target, aim error and cover.
    std::string Describe() const;

private:
    enum class Phase { Resting, Peeking };

    bool Attach();
    void LetGo();
    void TrackAim(const View& view, float dt);
    engine::Vec3 AimOrigin(const View& view) const;
    void Search(const View& view, float dt);
    void TurnBy(engine::Vec2 error, float dt);
    void StartPeek(bool press);
    void EndPeek();
    bool CanFireAt(const View& view) const;
    bool CrosshairOnTarget() const;
    // The muzzle's line meets the target first and no hostage lies within the spread (and `extra`).
    bool LineClear(float extraDegrees) const;
    void Fire(float dt);
    bool HandleAmmunition(float dt);
    void HoldFireOnly();
    void ChooseTarget(const std::vector<SeenBandit>& seen);
    // The practice range: with no bandit in sight, a raised target is turned to, aimed at with fire held
    // and shot with a pull once the line meets its face. False when no target is up.
    bool PracticeRange(engine::World& world, const View& view, float dt);

    AimError aim{1};
    BotSenses senses;
    BotHands hands;
    BotTally tally;

    engine::Ref<engine::SceneObject> playerObject;
    engine::Ref<Tessaly::Brackwell::Character> kit;
    engine::Ref<Characters::Behaviours::Player::PlayerCoverBehaviour> cover;
    engine::Ref<Characters::Behaviours::Player::PlayerInputListener> listener;
    engine::Ref<UI::PlayerUICollection> controls;

    engine::Ref<Characters::Character> target;
    engine::Ref<Tessaly::Brackwell::Legacy::TargetScript> rangeTarget;
    float rangeAimedFor = 0.0f;
    float zoneButtonSeenFor = 0.0f;
    engine::Vec3 targetPoint{0.0f};
    float targetPartDegrees = 1.0f;  // the aimed part's half size on the screen
    bool targetVisible = false;
    bool aimForHead = false;
    bool shielded = false;     // every part in sight is too near a hostage
    bool nearHostage = false;  // some part is
    float bestError = 1e9f;
    float sinceBetter = 0.0f;
    std::vector<engine::Ref<Characters::Character>> givenUp;
    float givenUpFor = 0.0f;
    engine::Vec3 lastSeen{0.0f};
    float lastSeenAge = 1e9f;

    Phase phase = Phase::Resting;
    float phaseTime = 0.0f;
    float restFor = 0.0f;
    float peekFor = 0.0f;
    int shotsThisPeek = 0;
    int shotsForPeek = 0;
    int damageAtPeek = 0;
    float noTargetTime = 0.0f;
    float pullPause = 0.0f;
    float blockedFor = 0.0f;
    float offTargetFor = 0.0f;
    bool pressNextFrame = false;
    bool releaseFireNextFrame = false;
    float emptyFor = 0.0f;
    float reloadWait = 0.0f;

    // Degrees the view turned per unit of look input, learnt as a player learns the sensitivity.
    float lookScale = 1.0f;
    engine::Vec2 lastCommand{0.0f};
    engine::Vec3 lastForward{0.0f, 0.0f, 1.0f};
    float sweepHeading = 0.0f;
    float sweepDirection = 1.0f;
    bool sweepAnchored = false;
    int frames = 0;
};

}  // namespace Dorvane::Bot
