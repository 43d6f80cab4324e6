/*
 * Answers what the bot can see, what its shots would strike and what its weapon and screen offer.
 * Look supplies the eye, the muzzle and the view direction; sight checks cast from the eye, while
 * the checks on a shot cast from the muzzle. Both go through FirstHit, which uses the weapon's
 * bullet mask and passes over the player's own body. Attach has to come first, as the camera and
 * weapon are reached through the kit character, and NoteZones has to run before ZoneButtonToPress
 * can find a button.
 */
#include "game/bot/BotSenses.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Bandit.h"
#include "game/characters/Character.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/HeadshotIndicator.h"
#include "game/characters/Health.h"
#include "game/flow/Room.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/TargetScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIPanel.h"
#include "game/flow/setpieces/InteractionZones.h"
#include "game/ui/hud/OnScreenButton.h"
#include "game/player/kit/Weapon.h"
#include "game/player/kit/WeaponBehaviour.h"
#include "game/player/kit/AttachmentBehaviours.h"

#include <algorithm>
#include <cmath>

namespace Dorvane::Bot {

namespace {
constexpr float kRad = 57.29578f;

// Degrees around the vertical axis: 0 along +z, 90 along +x, in the range -180 to 180.
float Heading(const engine::Vec3& v) { return std::atan2(v.x, v.z) * kRad; }
// Degrees above the horizon. A zero vector gives 0 instead of a division by zero, and the clamp
// keeps rounding from pushing the ratio outside what asin accepts.
float Elevation(const engine::Vec3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? std::asin(std::clamp(v.y / length, -1.0f, 1.0f)) * kRad : 0.0f;
}

bool IsHead(const Characters::DamageReceiver& part) { return part.GetComponent<Characters::HeadshotIndicator>() != nullptr; }

// The chest first, then the hips and the head, then the limbs: the surest hits first.
int AimOrder(const Characters::DamageReceiver& part) {
    // The names are tested before the headshot component, so a part with "Spine" in its name ranks
    // first even if it also carries that component.
    const std::string& name = part.GetObject().Name();
    if (name.find("Spine") != std::string::npos) return 0;
    if (name.find("Hips") != std::string::npos) return 1;
    if (IsHead(part)) return 2;
    return 3;
}

// Looks on the struck object alone, not on its parents or children, so scenery and other objects
// without a receiver give null.
Characters::DamageReceiver* ReceiverOf(engine::SceneObject* struck) {
    if (!struck) return nullptr;
    if (auto* receiver = struck->GetComponent<Characters::DamageReceiver>()) return receiver;
    return nullptr;
}
}  // namespace

// The yaw is wrapped to the short way round: from heading 170 to -170 the difference is -340,
// which becomes 20. Pitch needs no wrapping, since both elevations lie between -90 and 90.
engine::Vec2 TurnBetween(const engine::Vec3& from, const engine::Vec3& to) {
    float yaw = Heading(to) - Heading(from);
    while (yaw > 180.0f) yaw -= 360.0f;
    while (yaw < -180.0f) yaw += 360.0f;
    return {yaw, Elevation(to) - Elevation(from)};
}

engine::Vec3 Turned(const engine::Vec3& direction, const engine::Vec2& yawPitch) {
    const float heading = (Heading(direction) + yawPitch.x) / kRad;
    // Stops short of straight up or down, where the cosine would be zero and the heading would be
    // lost from the result. The returned direction has length 1 whatever the length of the input.
    const float elevation = std::clamp(Elevation(direction) + yawPitch.y, -89.0f, 89.0f) / kRad;
    return {std::cos(elevation) * std::sin(heading), std::sin(elevation), std::cos(elevation) * std::cos(heading)};
}

// The player object marks the hierarchy that rays ignore; the kit character is where the camera
// and the weapon are read from.
void BotSenses::Attach(engine::SceneObject* playerObject, Tessaly::Brackwell::Character* kitCharacter) {
    player.Reset(playerObject);
    kit.Reset(kitCharacter);
}

View BotSenses::Look() const {
    View view;
    const Tessaly::Brackwell::Character* controller = kit.Get();
    const engine::VirtualCamera* camera = controller ? controller->GetVCameraWorld() : nullptr;
    if (!camera) return view;
    const engine::Transform& eye = camera->GetObject().GetTransform();
    view.eye = eye.Position();
    view.forward = eye.Forward();
    // The eye stands in for the muzzle when no weapon is equipped or the weapon has no bullet
    // spawn.
    view.muzzle = view.eye;
    if (const auto* weapon = controller->EquippedWeapon())
        if (const engine::SceneObject* spawn = weapon->BulletSpawnPosition()) view.muzzle = spawn->GetTransform().Position();
    return view;
}

std::uint32_t BotSenses::ShotMask() const {
    // What the weapon's own ray can strike: a bandit behind something it cannot shoot through is not
    // a target.
    if (const Tessaly::Brackwell::Character* controller = kit.Get())
        if (auto* weapon = dynamic_cast<const Tessaly::Brackwell::Weapon*>(controller->EquippedWeapon())) return weapon->m_BulletMask;
    // With no kit character or no weapon of the kit's Weapon type, the ray tests against all
    // layers.
    return 0xFFFFFFFFu;
}

// Brings the physics shapes up to date with objects moved since the last step, so rays meet them
// where they are now. Returns null for a world without physics, which the callers check. Queries
// that cast many rays call this once and pass the result on.
engine::PhysicsWorld* BotSenses::SyncedPhysics(engine::World& world) {
    auto* physics = engine::PhysicsWorld::Of(world);
    if (physics) physics->SyncTransforms();
    return physics;
}

// For a single ray: syncs, then casts. On a miss struck is null and at keeps the caller's value.
bool BotSenses::FirstHit(engine::World& world, const engine::Vec3& from, const engine::Vec3& direction, float distance,
                         engine::SceneObject*& struck, float& at) const {
    struck = nullptr;
    engine::PhysicsWorld* physics = SyncedPhysics(world);
    return physics && FirstHit(*physics, from, direction, distance, struck, at);
}

// Takes the first hit in the list that is not the player's own, so it depends on RaycastAll giving
// the nearest first. Triggers are ignored, so walking zones do not block the view.
bool BotSenses::FirstHit(engine::PhysicsWorld& physics, const engine::Vec3& from, const engine::Vec3& direction, float distance,
                         engine::SceneObject*& struck, float& at) const {
    struck = nullptr;
    std::vector<engine::RaycastHit> hits;
    physics.RaycastAll(from, direction, distance, ShotMask(), hits, engine::QueryTriggers::Ignore);
    const engine::SceneObject* own = player.Get();
    for (const engine::RaycastHit& hit : hits) {
        // A hit on a body with a rigidbody is reported as the rigidbody's object, not the
        // collider's. Callers compare against or search that object.
        engine::SceneObject* object = hit.rigidbody ? &hit.rigidbody->GetObject() : hit.object;
        if (!object) continue;
        // The rays start at the player's eye or muzzle, so without this his own colliders could be
        // taken for the thing struck.
        if (own && (object == own || object->IsChildOf(*own))) continue;
        struck = object;
        at = hit.distance;
        return true;
    }
    return false;
}

// Returns whatever the ray meets first on its way to the point, which may be a wall, so the caller
// has to compare it with what it was looking for. Null means too near, too far, outside the view
// cone or nothing struck. degreesOff is written only once the distance has passed.
engine::SceneObject* BotSenses::FirstInSight(engine::PhysicsWorld& physics, const View& view, const engine::Vec3& point, float& degreesOff) const {
    const engine::Vec3 to = point - view.eye;
    const float distance = glm::length(to);
    if (distance < 0.3f || distance > m_SightDistance) return nullptr;
    const engine::Vec3 direction = to / distance;
    degreesOff = std::acos(std::clamp(glm::dot(direction, view.forward), -1.0f, 1.0f)) * kRad;
    if (degreesOff > m_HalfFieldOfView) return nullptr;
    engine::SceneObject* struck = nullptr;
    float at = 0.0f;
    // The ray runs half a unit past the point: for a point 10 away it is 10.5 long.
    return FirstHit(physics, view.eye, direction, distance + 0.5f, struck, at) ? struck : nullptr;
}

std::vector<SeenBandit> BotSenses::VisibleBandits(engine::World& world) const {
    std::vector<SeenBandit> seen;
    engine::PhysicsWorld* physics = kit ? SyncedPhysics(world) : nullptr;
    if (!physics) return seen;
    const View view = Look();
    for (Characters::Bandit* bandit : world.FindObjectsOfType<Characters::Bandit>()) {
        auto* body = bandit->GetComponent<Characters::Character>();
        if (!body || body->IsDead) continue;
        std::vector<Characters::DamageReceiver*> parts;
        for (Characters::DamageReceiver* part : body->GetObject().GetComponentsInChildren<Characters::DamageReceiver>()) {
            const engine::Collider* collider = part->GetCollider();
            if (!collider || !collider->IsActiveAndEnabled() || part->m_IsHostage) continue;
            // Leaves out parts that report to another character and parts with no health left.
            if (part->GetCharacter() != body || !part->GetHealth() || part->GetHealth()->CurrentHealth() <= 0) continue;
            parts.push_back(part);
        }
        // Stable, so limbs, which share one rank, keep the order the hierarchy gave them.
        std::stable_sort(parts.begin(), parts.end(), [](auto* a, auto* b) { return AimOrder(*a) < AimOrder(*b); });
        SeenBandit sighting;
        sighting.body = body;
        for (Characters::DamageReceiver* part : parts) {
            const engine::Vec3 centre = part->GetCollider()->GetBounds().Center();
            float off = 0.0f;
            Characters::DamageReceiver* reached = ReceiverOf(FirstInSight(*physics, view, centre, off));
            // Any receiver of the same character will do: a ray to the hips that meets an arm
            // first still counts the hips as seen, because the shot would hit this bandit.
            if (!reached || reached->GetCharacter() != body) continue;
            // Taken from the first visible part, the best one in aim order. The score below
            // measures its distance to that same part.
            if (sighting.parts.empty()) sighting.degreesOff = off;
            sighting.parts.push_back({part, centre, IsHead(*part)});
        }
        if (!sighting.parts.empty()) seen.push_back(std::move(sighting));
    }
    // The nearest threat first, then the one nearest the crosshair: a metre counts as much as a degree.
    const Environment::Room* room = Environment::Room::CurrentRoom();
    // Lower is better. In the current room, 5 degrees off at 10 metres scores 15 and beats 2
    // degrees off at 20 metres, which scores 22. Reading the front part is valid because only
    // sightings with at least one part were kept.
    auto score = [&](const SeenBandit& bandit) {
        // Another room's bandits wait for their room: its own are the fight.
        float elsewhere = 0.0f;
        // The extra 100 is a penalty, not a filter, so other rooms' bandits stay in the list. One
        // 2 degrees off at 4 metres scores 106 and falls behind a bandit of this room at 30
        // degrees and 40 metres, with 70. Without a current room nobody is penalised.
        if (room) {
            const auto enemies = room->GetAllEnemies();
            elsewhere = std::find(enemies.begin(), enemies.end(), bandit.body) == enemies.end() ? 100.0f : 0.0f;
        }
        return elsewhere + bandit.degreesOff + glm::length(bandit.parts.front().point - view.eye);
    };
    std::sort(seen.begin(), seen.end(), [&](const SeenBandit& a, const SeenBandit& b) { return score(a) < score(b); });
    return seen;
}

namespace {
// A practice target's face: the collider tagged "Target" below it.
engine::Collider* FaceOf(const Tessaly::Brackwell::Legacy::TargetScript& target) {
    for (engine::Collider* collider : target.GetObject().GetComponentsInChildren<engine::Collider>())
        if (collider->GetObject().CompareTag("Target")) return collider;
    return nullptr;
}
}  // namespace

std::vector<SeenPracticeTarget> BotSenses::VisiblePracticeTargets(engine::World& world) const {
    std::vector<SeenPracticeTarget> seen;
    engine::PhysicsWorld* physics = kit ? SyncedPhysics(world) : nullptr;
    if (!physics) return seen;
    const View view = Look();
    for (Tessaly::Brackwell::Legacy::TargetScript* target : world.FindObjectsOfType<Tessaly::Brackwell::Legacy::TargetScript>()) {
        if (!target->IsRaised() || target->isHit()) continue;
        engine::Collider* face = FaceOf(*target);
        if (!face || !face->IsActiveAndEnabled()) continue;
        const engine::Vec3 centre = face->GetBounds().Center();
        float off = 0.0f;
        // Stricter than for bandits: the face itself has to be the first thing struck, so a hit on
        // the target's stand does not count.
        if (FirstInSight(*physics, view, centre, off) != &face->GetObject()) continue;
        seen.push_back({target, centre, off});
    }
    // Ordered by angle alone; distance plays no part here.
    std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.degreesOff < b.degreesOff; });
    return seen;
}

// Tests the line a shot would take now, from the muzzle along the view, up to 100 units. A target
// can be visible from the eye and still fail this, for instance with cover just in front of the
// muzzle.
bool BotSenses::LineMeetsTarget(engine::World& world, const Tessaly::Brackwell::Legacy::TargetScript& target) const {
    const engine::Collider* face = FaceOf(target);
    const View view = Look();
    engine::SceneObject* struck = nullptr;
    float at = 0.0f;
    return face && FirstHit(world, view.muzzle, view.forward, 100.0f, struck, at) && struck == &face->GetObject();
}

namespace {
// Centre of the button on screen: x 100 with width 50 gives 125. Empty when the button is hidden
// in the hierarchy or has no rectangle.
std::optional<engine::Vec2> CentreOf(const engine::SceneObject& button) {
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect || !button.ActiveInHierarchy()) return std::nullopt;
    const engine::UiRect area = rect->ScreenRect();
    return engine::Vec2(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
}
}  // namespace

// Searches the world once and keeps the zones, so ZoneButtonToPress need not search. Zones added
// later are not known until this runs again.
void BotSenses::NoteZones(engine::World& world) {
    pickupZones.clear();
    for (Interactions::ItemPickupInteractionZone* pickup : world.FindObjectsOfType<Interactions::ItemPickupInteractionZone>())
        pickupZones.emplace_back(pickup);
    grenadeZones.clear();
    for (Interactions::GrenadeInterationZone* grenade : world.FindObjectsOfType<Interactions::GrenadeInterationZone>())
        grenadeZones.emplace_back(grenade);
}

std::optional<engine::Vec2> BotSenses::ZoneButtonToPress() const {
    // What the screen shows: a zone's prompt once its show has ended (it takes touches then), or a
    // zone's active throw button. The player may have walked on past the zone's trigger meanwhile.
    for (const auto& zone : pickupZones) {
        const Interactions::ItemPickupInteractionZone* pickup = zone.Get();
        // The zones were noted earlier, so an entry may no longer lead to an object.
        if (!pickup) continue;
        const engine::Button* button = pickup->m_PickupButton.Get();
        const KorvaKit::UI::UIPanel* prompt = pickup->m_PickupUI.Get();
        if (button && prompt && prompt->IsVisible() && button->IsInteractable() && button->IsActiveAndEnabled())
            if (std::optional<engine::Vec2> centre = CentreOf(button->GetObject())) return centre;
    }
    // Reached only when no pickup prompt can be pressed, so pickups go before grenades.
    for (const auto& zone : grenadeZones) {
        const Interactions::GrenadeInterationZone* grenade = zone.Get();
        if (!grenade) continue;
        const UI::OnScreenButton* button = grenade->m_GrenadeThrowButton.Get();
        if (button && button->Active())
            if (std::optional<engine::Vec2> centre = CentreOf(button->GetObject())) return centre;
    }
    return std::nullopt;
}

UnderCrosshair BotSenses::Crosshair(engine::World& world) const {
    UnderCrosshair under;
    const View view = Look();
    engine::SceneObject* struck = nullptr;
    float at = 0.0f;
    if (!FirstHit(world, view.muzzle, view.forward, 100.0f, struck, at)) return under;
    Characters::DamageReceiver* part = ReceiverOf(struck);
    if (!part) return under;
    // Set for any receiver struck, even one on a dead bandit, where part stays unset. Callers
    // therefore cannot take a distance to mean a live target.
    under.distance = at;
    const Characters::Character* body = part->GetCharacter();
    under.hostage = part->m_IsHostage || (body && body->GetRole() == MissionCharacter::Role::Hostage);
    // A hostage is reported dead or alive, a bandit only while alive.
    if (under.hostage || (body && !body->IsDead)) under.part = part;
    return under;
}

bool BotSenses::HostageNearLine(engine::World& world, const engine::Vec3& from, const engine::Vec3& direction, float degrees) const {
    engine::PhysicsWorld* physics = SyncedPhysics(world);
    if (!physics) return false;
    // Eight rays form a ring around the direction in steps of 45 degrees, and the ninth is the
    // direction itself. With degrees at 2, ray 0 turns 2 in yaw, ray 1 about 1.41 in both yaw and
    // pitch, and ray 2 turns 2 in pitch.
    for (int i = 0; i < 9; ++i) {
        const float around = static_cast<float>(i) * 0.7853982f;
        const engine::Vec3 line = i == 8 ? direction : Turned(direction, engine::Vec2(std::cos(around), std::sin(around)) * degrees);
        engine::SceneObject* struck = nullptr;
        float at = 0.0f;
        // Only the first thing each ray meets is judged, so a hostage fully behind a wall does not
        // count.
        if (!FirstHit(*physics, from, line, 100.0f, struck, at)) continue;
        const Characters::DamageReceiver* part = ReceiverOf(struck);
        const Characters::Character* body = part ? part->GetCharacter() : nullptr;
        if (part && (part->m_IsHostage || (body && body->GetRole() == MissionCharacter::Role::Hostage))) return true;
    }
    return false;
}

float BotSenses::SpreadDegrees() const {
    const Tessaly::Brackwell::Character* controller = kit.Get();
    const auto* weapon = controller ? dynamic_cast<const Tessaly::Brackwell::Weapon*>(controller->EquippedWeapon()) : nullptr;
    if (!weapon) return 0.0f;
    float spread = weapon->spread;
    // The scope's multiplier applies only while aiming: a spread of 4 with a multiplier of 0.5
    // gives 2.
    if (controller->IsAiming())
        if (const Tessaly::Brackwell::ScopeBehaviour* scope = controller->EquippedScope()) spread *= scope->GetMultiplierSpread();
    return spread;
}

// No weapon also gives 0, so 0 alone does not show that a magazine has run empty; MagazineSize is
// 0 as well without a weapon.
int BotSenses::MagazineRounds() const {
    const Tessaly::Brackwell::Character* controller = kit.Get();
    const auto* weapon = controller ? controller->EquippedWeapon() : nullptr;
    return weapon ? weapon->GetAmmunitionCurrent() : 0;
}

int BotSenses::MagazineSize() const {
    const Tessaly::Brackwell::Character* controller = kit.Get();
    const auto* weapon = controller ? controller->EquippedWeapon() : nullptr;
    return weapon ? weapon->GetAmmunitionTotal() : 0;
}

bool BotSenses::WeaponIsAutomatic() const {
    const Tessaly::Brackwell::Character* controller = kit.Get();
    const auto* weapon = controller ? controller->EquippedWeapon() : nullptr;
    return weapon && weapon->IsAutomatic();
}

// Gives 0 without a weapon, so a caller that divides by it to get the time between shots has to
// check first.
float BotSenses::RoundsPerMinute() const {
    const Tessaly::Brackwell::Character* controller = kit.Get();
    const auto* weapon = controller ? controller->EquippedWeapon() : nullptr;
    return weapon ? weapon->GetRateOfFire() : 0.0f;
}

}  // namespace Dorvane::Bot
