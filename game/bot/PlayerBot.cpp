#include "game/bot/PlayerBot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/physics/Collider.h"
#include "game/characters/AlertController.h"
#include "game/characters/Character.h"
#include "game/characters/DamageReceiver.h"
#include "game/flow/LevelController.h"
#include "game/flow/PlayerLink.h"
#include "game/flow/Room.h"
#include "game/player/PlayerCoverBehaviour.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/TargetScript.h"
#include "game/ui/hud/PlayerUICollection.h"

#include <algorithm>
#include <cmath>

namespace Dorvane::Bot {

namespace {
constexpr float kRad = 57.29578f;
float Length(engine::Vec2 v) { return glm::length(v); }
}  // namespace

std::string PlayerBot::Describe() const {
    std::string text = phase == Phase::Peeking ? "peeking" : "resting";
    text += hands.FireHeld() ? " fire held" : "";
    if (const Characters::Character* body = target.Get()) {
        text += " target " + body->GetObject().Name() + (targetVisible ? " seen" : " unseen") + (shielded ? " shielded" : "");
        const View view = senses.Look();
        const engine::Vec3 to = targetPoint - AimOrigin(view);
        if (glm::length(to) > 1e-3f) {
            const engine::Vec2 off = TurnBetween(view.forward, glm::normalize(to));
            text += " off " + std::to_string(off.x) + "," + std::to_string(off.y);
        }
    } else {
        text += " no target";
    }
    if (cover) text += std::string(cover->IsInCover() ? " in cover" : " out of cover") + (cover->AimingCompleted() ? " ready" : "");
    if ((listener && listener->InputBlocked()) || (controls && controls->IsHeld())) text += " blocked";
    if (kit) text += " rounds " + std::to_string(senses.MagazineRounds()) + (kit->IsFullyScoped() ? " scoped" : "");
    return text;
}

void PlayerBot::Awake() { aim = AimError(m_Seed, m_Tuning.aim); }

void PlayerBot::OnDisable() { hands.ReleaseAll(); }

bool PlayerBot::Attach() {
    engine::World& world = GetWorld();
    engine::SceneObject* found = PlayerLink::FindPlayerObject(world);
    if (found != playerObject.Get() || !kit) {
        playerObject.Reset(found);
        Tessaly::Brackwell::Character* controller = nullptr;
        if (found) {
            controller = found->GetComponentInChildren<Tessaly::Brackwell::Character>();
            if (!controller) controller = found->GetComponentInParent<Tessaly::Brackwell::Character>();
        }
        kit.Reset(controller);
        cover.Reset(found ? found->GetComponentInChildren<Characters::Behaviours::Player::PlayerCoverBehaviour>() : nullptr);
        listener.Reset(found ? found->GetComponentInChildren<Characters::Behaviours::Player::PlayerInputListener>() : nullptr);
        controls.Reset(found ? found->GetComponentInChildren<UI::PlayerUICollection>(true) : nullptr);
        engine::SceneObject* rigRoot = controller ? &controller->GetObject() : nullptr;
        senses.Attach(found ? found : rigRoot, controller);
        hands.Attach(engine::InputSystem::Of(world), rigRoot ? rigRoot->GetComponent<engine::PlayerInput>() : nullptr);
        tally.WatchPlayer(controller, PlayerLink::Find<IPlayerHealth>(world));
        target.Reset();
        phase = Phase::Resting;
        restFor = 0.0f;
        if (controller) lastForward = senses.Look().forward;
    }
    return kit && hands.Attached();
}

void PlayerBot::LetGo() {
    rangeTarget.Reset();
    hands.ReleaseAll();
    pressNextFrame = false;
    target.Reset();
    phase = Phase::Resting;
    phaseTime = 0.0f;
    restFor = aim.Uniform(m_Tuning.restMinSeconds, m_Tuning.restMaxSeconds);
    lastSeenAge = 1e9f;
    sweepAnchored = false;
    lastCommand = engine::Vec2(0.0f);
}

void PlayerBot::Update() {
    if (!Attach()) return;
    engine::World& world = GetWorld();
    const float dt = world.GetTime().UnscaledDeltaTime();
    // New bodies and zones (reserves, spawned riders) are picked up within half a second.
    if (frames++ % 30 == 0) {
        tally.WatchBodies(world);
        senses.NoteZones(world);
    }

    const LevelController* level = LevelController::Instance();
    const bool over = level && (level->IsMissionFailed() || level->IsMissionComplete());
    // A stop on the run that waits for a button (a pick-up prompt, the grenade throw): pressed as a
    // player would, once it shows and a moment after the player has seen it.
    if (!over) {
        if (std::optional<engine::Vec2> button = senses.ZoneButtonToPress()) {
            if ((zoneButtonSeenFor += dt) >= m_Tuning.zoneButtonDelay) {
                hands.TapScreen(*button);
                zoneButtonSeenFor = 0.0f;
            }
        } else {
            zoneButtonSeenFor = 0.0f;
        }
    }
    // A cut-away that hides the on-screen controls (the kill camera's flight) leaves a finger nothing to
    // press: a shot then would reach the bandit before the one the view follows.
    const bool blocked = (listener && listener->InputBlocked()) || (controls && controls->IsHeld());
    if (over || blocked || !kit->EquippedWeapon()) {
        LetGo();
        // The run into a room is the time to load an empty gun (the reload works while looking does not).
        if (!over && kit->EquippedWeapon()) HandleAmmunition(dt);
        hands.EndFrame();
        return;
    }

    const View view = senses.Look();
    // What the last look input did to the view: the sensitivity as the bot has come to feel it.
    if (Length(lastCommand) > 0.2f) {
        const engine::Vec2 turned = TurnBetween(lastForward, view.forward);
        const float along = glm::dot(turned, lastCommand) / glm::dot(lastCommand, lastCommand);
        if (along > 0.05f) lookScale += (std::clamp(along, 0.25f, 4.0f) - lookScale) * 0.1f;
    }
    lastForward = view.forward;
    phaseTime += dt;
    if (givenUpFor > 0.0f && (givenUpFor -= dt) <= 0.0f) givenUp.clear();

    if (releaseFireNextFrame) {
        hands.SetFire(false);
        releaseFireNextFrame = false;
    }
    if (pressNextFrame) {
        // The second half of a trigger pull: the press after the release keeps the scope up and fires;
        // the hand holds still for it, and a pull whose sights slipped off (onto a hostage) is held back.
        hands.SetLook(engine::Vec2(0.0f));
        lastCommand = engine::Vec2(0.0f);
        pressNextFrame = false;
        if ((target && LineClear(0.0f)) || (rangeTarget && senses.LineMeetsTarget(world, *rangeTarget))) hands.SetFire(true);
        hands.EndFrame();
        return;
    }

    // A cleared room: the gun goes down and the view comes back level for the run on, as a player looks
    // up from the last bandit.
    if (const Environment::Room* room = Environment::Room::CurrentRoom(); room && room->IsCompleted()) {
        LetGo();
        const float pitchBack = -std::asin(std::clamp(view.forward.y, -1.0f, 1.0f)) * kRad;
        TurnBy(engine::Vec2(0.0f, pitchBack), dt);
        hands.EndFrame();
        return;
    }
    if (m_HoldFire) {
        HoldFireOnly();
        hands.EndFrame();
        return;
    }
    if (HandleAmmunition(dt)) {
        hands.EndFrame();
        return;
    }

    const std::vector<SeenBandit> bandits = senses.VisibleBandits(world);
    if (bandits.empty() && !target && PracticeRange(world, view, dt)) {
        hands.EndFrame();
        return;
    }
    ChooseTarget(bandits);
    lastSeenAge += dt;

    const bool coverSpot = cover && (cover->IsCrouchingEnabled() || cover->IsLeftLeanEnabled() || cover->IsRightLeanEnabled());
    if (target) {
        aim.Advance(dt);
        TrackAim(view, dt);
        noTargetTime = 0.0f;
        // Out in the open the first press already fires: it waits for the sights like any pull.
        if (phase == Phase::Resting && phaseTime >= restFor) StartPeek(coverSpot);
        if (phase == Phase::Peeking) Fire(dt);
    } else {
        Search(view, dt);
        if (phase == Phase::Peeking) {
            noTargetTime += dt;
            if (noTargetTime > m_Tuning.searchSeconds) EndPeek();
        } else if (coverSpot && phaseTime >= restFor) {
            // From cover nothing shows: look out to find someone. Held, an automatic weapon would spray
            // once the gun is up: it looks out with a tap, which lets one round go.
            StartPeek(true);
            if (senses.WeaponIsAutomatic()) releaseFireNextFrame = true;
            noTargetTime = 0.0f;
        }
    }
    if (phase == Phase::Peeking && coverSpot) {
        const bool hit = tally.Counts().damageTaken > damageAtPeek;
        // A captor's hostage has little time and a rusher closing in must not be let through: no pause.
        const bool hurry = target && (nearHostage || glm::length(targetPoint - senses.Look().eye) < m_Tuning.closeThreatMeters);
        if ((shotsThisPeek >= shotsForPeek && !hurry) || phaseTime >= peekFor * (hurry ? 2.0f : 1.0f) || hit) EndPeek();
    }
    hands.EndFrame();
}

bool PlayerBot::PracticeRange(engine::World& world, const View& view, float dt) {
    const std::vector<SeenPracticeTarget> seen = senses.VisiblePracticeTargets(world);
    const SeenPracticeTarget* chosen = nullptr;
    for (const SeenPracticeTarget& sighting : seen)
        if (sighting.target == rangeTarget.Get()) chosen = &sighting;
    if (!chosen && !seen.empty()) chosen = &seen.front();
    if (!chosen) {
        rangeTarget.Reset();
        return false;
    }
    if (chosen->target != rangeTarget.Get()) rangeAimedFor = 0.0f;
    rangeTarget.Reset(chosen->target);
    const engine::Vec3 to = chosen->point - view.muzzle;
    if (glm::length(to) > 1e-3f) TurnBy(TurnBetween(view.forward, glm::normalize(to)), dt);
    // Fire held brings the sights up; the pull (release, then the press next frame) shoots.
    if (!hands.FireHeld()) {
        hands.SetFire(true);
        rangeAimedFor = 0.0f;
        return true;
    }
    rangeAimedFor += dt;
    if (rangeAimedFor >= m_Tuning.pullPauseMin && senses.LineMeetsTarget(world, *chosen->target)) {
        hands.SetFire(false);
        pressNextFrame = true;
        rangeAimedFor = 0.0f;
    }
    return true;
}

void PlayerBot::ChooseTarget(const std::vector<SeenBandit>& seen) {
    auto isGivenUp = [&](const Characters::Character* body) {
        return std::any_of(givenUp.begin(), givenUp.end(), [&](const auto& ref) { return ref.Get() == body; });
    };
    // The room's own bandits are the fight: one farther on, seen past them, waits for his room unless he
    // already fights (a shot at a calm one only wakes him early).
    std::vector<MissionCharacter*> roomEnemies;
    if (const Environment::Room* room = Environment::Room::CurrentRoom())
        for (MissionCharacter* enemy : room->GetAllEnemies())
            if (enemy && !enemy->IsDead) roomEnemies.push_back(enemy);
    auto isElsewhere = [&](const Characters::Character* body) {
        if (roomEnemies.empty() || std::find(roomEnemies.begin(), roomEnemies.end(), body) != roomEnemies.end()) return false;
        const auto* alert = body->GetComponent<Characters::Behaviours::NPC::AlertController>();
        return !alert || !alert->IsAlert();
    };
    const SeenBandit* chosen = nullptr;
    for (const SeenBandit& bandit : seen)
        if (bandit.body == target.Get() && !isElsewhere(bandit.body)) chosen = &bandit;
    // A bandit closing in (a rusher) comes before the one the bot was after.
    const engine::Vec3 eye = senses.Look().eye;
    auto distanceTo = [&](const SeenBandit& bandit) { return glm::length(bandit.parts.front().point - eye); };
    for (const SeenBandit& bandit : seen)
        if (&bandit != chosen && !isElsewhere(bandit.body) && distanceTo(bandit) < m_Tuning.closeThreatMeters &&
            (!chosen || distanceTo(bandit) + 2.0f < distanceTo(*chosen))) {
            chosen = &bandit;
            break;
        }
    // A target lost from sight a moment ago (another body walked past) is waited for, not swapped.
    const bool justLost = target && !target->IsDead && lastSeenAge < 0.5f;
    if (!chosen && justLost) {
        targetVisible = false;
        return;
    }
    if (!chosen)
        for (const SeenBandit& bandit : seen)
            if (!isGivenUp(bandit.body) && !isElsewhere(bandit.body)) {
                chosen = &bandit;
                break;
            }
    targetVisible = chosen != nullptr;
    if (!chosen) {
        // Out of sight (behind cover, or the view moved): the bot keeps the place in mind for a moment.
        if (target && (target->IsDead || lastSeenAge > 0.6f)) target.Reset();
        return;
    }
    if (chosen->body != target.Get()) {
        target.Reset(chosen->body);
        aim.NewTarget();
        aimForHead = aim.Uniform(0.0f, 1.0f) < m_Tuning.headShare;
        bestError = 1e9f;
        sinceBetter = 0.0f;
    }
    // The part to aim at: the head when this target is a head shot, else the surest part; never one a
    // stray bullet could carry into a hostage. A bandit shielded everywhere is watched, not shot.
    const View view = senses.Look();
    const float margin = senses.SpreadDegrees() + m_Tuning.hostageMarginDegrees;
    const SeenPart* aimed = nullptr;
    auto consider = [&](const SeenPart& seenPart) {
        const engine::Vec3 to = seenPart.point - view.muzzle;
        return glm::length(to) > 1e-3f && !senses.HostageNearLine(GetWorld(), view.muzzle, glm::normalize(to), margin);
    };
    // A bandit with a hostage beside him gets the head, and no pause in cover: she has little time.
    nearHostage = false;
    for (const SeenPart& seenPart : chosen->parts)
        if (!consider(seenPart)) nearHostage = true;
    if (aimForHead || nearHostage)
        for (const SeenPart& seenPart : chosen->parts)
            if (seenPart.head && consider(seenPart)) aimed = &seenPart;
    if (!aimed)
        for (const SeenPart& seenPart : chosen->parts)
            if (consider(seenPart)) {
                aimed = &seenPart;
                break;
            }
    shielded = aimed == nullptr;
    if (!aimed) aimed = &chosen->parts.front();
    const Characters::DamageReceiver* part = aimed->part;
    targetPoint = aimed->point;
    const float distance = std::max(0.5f, glm::length(targetPoint - view.eye));
    const engine::Collider* collider = part ? part->GetCollider() : nullptr;
    const float radius = collider ? std::max(0.08f, 0.35f * glm::length(collider->GetBounds().max - collider->GetBounds().min)) : 0.15f;
    targetPartDegrees = std::atan(radius / distance) * kRad;
    lastSeen = targetPoint;
    lastSeenAge = 0.0f;
}

// The sights are set for the muzzle's line; a bandit right at the player (a rusher who has arrived)
// stands behind the muzzle, and is looked at from the eye.
engine::Vec3 PlayerBot::AimOrigin(const View& view) const {
    return glm::length(targetPoint - view.eye) < m_Tuning.pointBlankMeters ? view.eye : view.muzzle;
}

void PlayerBot::TrackAim(const View& view, float dt) {
    const engine::Vec3 to = targetPoint - AimOrigin(view);
    if (glm::length(to) < 1e-3f) return;
    const engine::Vec3 wanted = Turned(glm::normalize(to), aim.Offset());
    const engine::Vec2 error = TurnBetween(view.forward, wanted);
    // A target the view never gets closer to (a yaw limit, a wall in the way of the turn) is dropped.
    const float size = Length(error);
    if (size < bestError - 0.5f) {
        bestError = size;
        sinceBetter = 0.0f;
    } else if ((sinceBetter += dt) > m_Tuning.stuckSeconds && size > std::max(1.0f, 2.0f * targetPartDegrees)) {
        givenUp.emplace_back(target.Get());
        givenUpFor = 3.0f;
        target.Reset();
        hands.SetLook(engine::Vec2(0.0f));
        lastCommand = engine::Vec2(0.0f);
        return;
    }
    if (aim.ReactionLeft() > 0.0f) {
        hands.SetLook(engine::Vec2(0.0f));
        lastCommand = engine::Vec2(0.0f);
        return;
    }
    TurnBy(error, dt);
}

void PlayerBot::TurnBy(engine::Vec2 error, float dt) {
    engine::Vec2 step = error * m_Tuning.turnShare;
    const float most = m_Tuning.maxTurnDegreesPerSecond * std::max(dt, 1e-3f);
    if (Length(step) > most) step *= most / Length(step);
    const engine::Vec2 command = step / std::max(lookScale, 0.05f);
    hands.SetLook(command);
    lastCommand = command;
}

void PlayerBot::Search(const View& view, float dt) {
    if (lastSeenAge < 2.0f) {
        // Back to where a bandit was last seen.
        const engine::Vec3 to = lastSeen - view.eye;
        if (glm::length(to) > 1e-3f) {
            TurnBy(TurnBetween(view.forward, glm::normalize(to)), dt);
            return;
        }
    }
    // The screen's enemy markers point at the room's bandits out of sight: turn towards the nearest.
    if (const Environment::Room* room = Environment::Room::CurrentRoom()) {
        const MissionCharacter* nearest = nullptr;
        float best = 1e9f;
        for (const MissionCharacter* enemy : room->GetAllEnemies()) {
            if (!enemy || enemy->IsDead) continue;
            const float distance = glm::length(enemy->GetTransform().Position() - view.eye);
            if (distance < best) {
                best = distance;
                nearest = enemy;
            }
        }
        if (nearest) {
            const engine::Vec3 to = nearest->GetTransform().Position() + engine::Vec3(0.0f, 1.4f, 0.0f) - view.eye;
            const engine::Vec2 turn = TurnBetween(view.forward, glm::normalize(to));
            // Already facing it (it hides behind something): sweep about it instead.
            if (glm::length(to) > 1e-3f && std::fabs(turn.x) > m_Tuning.sweepHalfWidthDegrees * 0.5f) {
                TurnBy(turn, dt);
                sweepAnchored = false;
                return;
            }
        }
    }
    // Nobody known: sweep the view slowly from side to side about where it first faced.
    const float heading = std::atan2(view.forward.x, view.forward.z) * kRad;
    if (!sweepAnchored) {
        sweepHeading = heading;
        sweepAnchored = true;
    }
    float off = heading - sweepHeading;
    while (off > 180.0f) off -= 360.0f;
    while (off < -180.0f) off += 360.0f;
    if (off > m_Tuning.sweepHalfWidthDegrees) sweepDirection = -1.0f;
    if (off < -m_Tuning.sweepHalfWidthDegrees) sweepDirection = 1.0f;
    const float pitchBack = -std::asin(std::clamp(view.forward.y, -1.0f, 1.0f)) * kRad;
    const engine::Vec2 step(sweepDirection * m_Tuning.sweepDegreesPerSecond * dt, pitchBack * m_Tuning.turnShare);
    const engine::Vec2 command = step / std::max(lookScale, 0.05f);
    hands.SetLook(command);
    lastCommand = command;
}

void PlayerBot::StartPeek(bool press) {
    phase = Phase::Peeking;
    phaseTime = 0.0f;
    shotsThisPeek = 0;
    shotsForPeek = m_Tuning.shotsPerPeekMin + static_cast<int>(aim.Uniform(0.0f, 0.999f) * static_cast<float>(m_Tuning.shotsPerPeekMax - m_Tuning.shotsPerPeekMin + 1));
    peekFor = aim.Uniform(m_Tuning.peekMinSeconds, m_Tuning.peekMaxSeconds);
    damageAtPeek = tally.Counts().damageTaken;
    pullPause = aim.Uniform(m_Tuning.pullPauseMin, m_Tuning.pullPauseMax);
    if (press) hands.SetFire(true);
}

void PlayerBot::EndPeek() {
    hands.SetFire(false);
    pressNextFrame = false;
    phase = Phase::Resting;
    phaseTime = 0.0f;
    restFor = aim.Uniform(m_Tuning.restMinSeconds, m_Tuning.restMaxSeconds);
}

bool PlayerBot::LineClear(float extraDegrees) const {
    if (shielded) return false;
    const UnderCrosshair under = senses.Crosshair(GetWorld());
    if (!under.part || under.hostage) return false;
    const Characters::Character* body = under.part->GetCharacter();
    if (!body || body != target.Get()) return false;
    const View view = senses.Look();
    return !senses.HostageNearLine(GetWorld(), view.muzzle, view.forward, senses.SpreadDegrees() + m_Tuning.hostageMarginDegrees + extraDegrees);
}

bool PlayerBot::CrosshairOnTarget() const {
    const UnderCrosshair under = senses.Crosshair(GetWorld());
    return under.part && !under.hostage && under.part->GetCharacter() == target.Get();
}

bool PlayerBot::CanFireAt(const View&) const {
    // Without cover to leave, a press of the lowered gun shoots at once.
    const bool inCoverSpot = cover && (cover->IsCrouchingEnabled() || cover->IsLeftLeanEnabled() || cover->IsRightLeanEnabled());
    const bool readyOnPress = !inCoverSpot && !hands.FireHeld() && !kit->IsScoping();
    if (!readyOnPress && (!kit->IsFullyScoped() || (cover && !cover->AimingCompleted()))) return false;
    return LineClear(0.0f);
}

void PlayerBot::Fire(float dt) {
    pullPause -= dt;
    const View view = senses.Look();
    const engine::Vec3 to = targetPoint - AimOrigin(view);
    const float off = glm::length(to) > 1e-3f ? Length(TurnBetween(view.forward, glm::normalize(to))) : 180.0f;
    // On target: the sights near the aimed part, or the crosshair on the bandit anyway.
    const bool aimed = targetVisible && (off <= std::max(m_Tuning.fireConeDegrees, targetPartDegrees) || CrosshairOnTarget());
    const bool onTarget = aimed && CanFireAt(view);
    // Sights that settled off the bandit are set again, as a person corrects a steady miss.
    offTargetFor = aimed ? 0.0f : offTargetFor + dt;
    if (offTargetFor > m_Tuning.correctAfterSeconds && aim.ReactionLeft() <= 0.0f) {
        aim.NextWobble();
        offTargetFor = 0.0f;
    }
    // Sights on the bandit but the crosshair on something else (an edge of cover): aim again a little
    // differently, and after a while try another bandit.
    const float wasBlocked = blockedFor;
    blockedFor = aimed && !onTarget ? blockedFor + dt : 0.0f;
    if (std::floor(blockedFor / 0.4f) > std::floor(wasBlocked / 0.4f)) aim.NextWobble();
    if (blockedFor > 2.0f) {
        givenUp.emplace_back(target.Get());
        givenUpFor = 3.0f;
        target.Reset();
        blockedFor = 0.0f;
        return;
    }
    if (senses.WeaponIsAutomatic()) {
        // Held fire shoots by itself once the gun is up: press when the sights are on (the scope rises
        // and the shots follow), hold while they stay near, let go the moment they drift off or a hostage
        // comes near the line.
        const bool keep = targetVisible && off <= 2.0f * std::max(m_Tuning.fireConeDegrees, targetPartDegrees) && LineClear(0.3f);
        if (hands.FireHeld()) {
            if (!keep) hands.SetFire(false);
            else if (kit->IsFullyScoped() && pullPause <= 0.0f) {
                ++shotsThisPeek;
                pullPause = 60.0f / std::max(60.0f, senses.RoundsPerMinute());
            }
        } else if (aimed && !pressNextFrame && LineClear(0.3f)) {
            pressNextFrame = true;
        }
        return;
    }
    if (!onTarget || pullPause > 0.0f || pressNextFrame) return;
    // A pull: let go this frame, press again the next.
    hands.SetFire(false);
    hands.SetLook(engine::Vec2(0.0f));
    lastCommand = engine::Vec2(0.0f);
    pressNextFrame = true;
    ++shotsThisPeek;
    const float cadence = 60.0f / std::max(1.0f, senses.RoundsPerMinute());
    pullPause = std::max(cadence, aim.Uniform(m_Tuning.pullPauseMin, m_Tuning.pullPauseMax));
    aim.NextWobble();
}

void PlayerBot::HoldFireOnly() {
    const bool inCoverSpot = cover && (cover->IsCrouchingEnabled() || cover->IsLeftLeanEnabled() || cover->IsRightLeanEnabled());
    const bool safe = senses.MagazineRounds() == 0 || (inCoverSpot && cover->IsInCover() && !senses.WeaponIsAutomatic());
    if (!hands.FireHeld() && safe && !kit->IsReloading()) hands.SetFire(true);
    if (hands.FireHeld() && senses.MagazineRounds() > 0 && senses.WeaponIsAutomatic()) hands.SetFire(false);
    hands.SetLook(engine::Vec2(0.0f));
}

bool PlayerBot::HandleAmmunition(float dt) {
    reloadWait -= dt;
    const int rounds = senses.MagazineRounds();
    const int size = senses.MagazineSize();
    if (kit->IsReloading() || kit->IsSwitchingWeapon()) {
        emptyFor = 0.0f;
        if (hands.FireHeld()) EndPeek();
        return true;
    }
    const bool resting = phase == Phase::Resting && !target;
    const bool low = size > 0 && static_cast<float>(rounds) < m_Tuning.reloadInCoverBelow * static_cast<float>(size);
    if (size > 0 && (rounds == 0 || (resting && low))) {
        if (hands.FireHeld()) EndPeek();
        if (rounds == 0) emptyFor += dt;
        if (reloadWait <= 0.0f) {
            hands.TapReload();
            ++tally.Counts().reloads;
            reloadWait = 0.5f;
        }
        const Tessaly::Brackwell::InventoryBehaviour* inventory = kit->GetInventory();
        if (emptyFor > m_Tuning.switchAfterSeconds && inventory && inventory->GetLoadoutSize() > 1) {
            hands.TapWeaponChange();
            ++tally.Counts().weaponSwitches;
            emptyFor = 0.0f;
            reloadWait = 1.0f;
        }
        return rounds == 0;
    }
    emptyFor = 0.0f;
    return false;
}

}  // namespace Dorvane::Bot
