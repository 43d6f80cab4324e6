#pragma once
// What the bot sees, and nothing more than a player on the screen would: the camera's position and
// direction, the bandits a ray from the camera reaches inside the field of view, what lies under the
// crosshair, the equipped weapon's magazine, and whether the player is in cover.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class PhysicsWorld;
class SceneObject;
class World;
}  // namespace engine

namespace Tessaly::Brackwell {
class Character;
namespace Legacy {
class TargetScript;
}
}  // namespace Tessaly::Brackwell

namespace Dorvane::Characters {
class Character;
class DamageReceiver;
}  // namespace Dorvane::Characters

namespace Dorvane::Interactions {
class ItemPickupInteractionZone;
class GrenadeInterationZone;
}  // namespace Dorvane::Interactions

namespace Dorvane::Bot {

struct View {
    engine::Vec3 eye{0.0f};
    engine::Vec3 forward{0.0f, 0.0f, 1.0f};
    // Where the bullets leave the gun: they fly from there along the view's direction, so the sights
    // are set for the muzzle's line, not the eye's.
    engine::Vec3 muzzle{0.0f};
};

// (yaw, pitch) in degrees that turn `from` onto `to`, in the look's convention: yaw about the world's
// up, positive towards +x from +z; pitch positive upwards.
engine::Vec2 TurnBetween(const engine::Vec3& from, const engine::Vec3& to);
// `direction` turned by (yaw, pitch) degrees.
engine::Vec3 Turned(const engine::Vec3& direction, const engine::Vec2& yawPitch);

struct SeenPart {
    Characters::DamageReceiver* part = nullptr;
    engine::Vec3 point{0.0f};  // its centre
    bool head = false;
};

struct SeenBandit {
    Characters::Character* body = nullptr;
    std::vector<SeenPart> parts;  // every part in sight: chest, hips, head, then the limbs
    float degreesOff = 0.0f;      // of the first, from the crosshair
};

// A raised practice target of the range whose face a ray from the camera reaches.
struct SeenPracticeTarget {
    Tessaly::Brackwell::Legacy::TargetScript* target = nullptr;
    engine::Vec3 point{0.0f};  // the face's centre
    float degreesOff = 0.0f;
};

struct UnderCrosshair {
    Characters::DamageReceiver* part = nullptr;  // a living body's part, or null
    bool hostage = false;                        // the part is a hostage's
    float distance = 0.0f;
};

class BotSenses {
public:
    // Degrees from the screen's centre to its edge that count as in view.
    float m_HalfFieldOfView = 50.0f;
    float m_SightDistance = 80.0f;

    // The player's object (its own colliders never block the view) and the kit controller whose camera
    // is the player's eye.
    void Attach(engine::SceneObject* player, Tessaly::Brackwell::Character* kit);

    View Look() const;
    // Every living bandit with a body part in sight, the current room's first, then the nearest and
    // nearest the crosshair.
    std::vector<SeenBandit> VisibleBandits(engine::World& world) const;
    // The raised practice targets in sight, nearest the crosshair first.
    std::vector<SeenPracticeTarget> VisiblePracticeTargets(engine::World& world) const;
    // Whether a bullet fired now meets this target's face first.
    bool LineMeetsTarget(engine::World& world, const Tessaly::Brackwell::Legacy::TargetScript& target) const;
    // The on-screen button of an interaction zone that waits for a press (a shown pick-up prompt, an
    // active grenade button): its centre in screen pixels, origin bottom-left.
    // Of the zones last noted: the scene's zones are looked for now and then (NoteZones), not every frame.
    std::optional<engine::Vec2> ZoneButtonToPress() const;
    void NoteZones(engine::World& world);
    // What a bullet fired now meets first along its line.
    UnderCrosshair Crosshair(engine::World& world) const;
    // Whether a bullet leaving `from` along `direction` and straying up to `degrees` could meet a living
    // hostage first: the line and eight lines around it at that angle, each to what it meets first.
    bool HostageNearLine(engine::World& world, const engine::Vec3& from, const engine::Vec3& direction, float degrees) const;
    // How far the bullets stray from the crosshair now, degrees (the scope narrows it while aiming).
    float SpreadDegrees() const;

    int MagazineRounds() const;
    int MagazineSize() const;
    bool WeaponIsAutomatic() const;
    float RoundsPerMinute() const;

private:
    // Bodies moved by their animation since the last physics step are queried where they stand now:
    // once per look, since nothing moves between the rays of one look.
    static engine::PhysicsWorld* SyncedPhysics(engine::World& world);
    // The first collider along the ray that is not the player's own, within `distance`.
    bool FirstHit(engine::World& world, const engine::Vec3& from, const engine::Vec3& direction, float distance,
                  engine::SceneObject*& struck, float& at) const;
    bool FirstHit(engine::PhysicsWorld& physics, const engine::Vec3& from, const engine::Vec3& direction, float distance,
                  engine::SceneObject*& struck, float& at) const;
    // What the eye's line to `point` meets first, when the point lies within sight and the field of view.
    engine::SceneObject* FirstInSight(engine::PhysicsWorld& physics, const View& view, const engine::Vec3& point, float& degreesOff) const;
    std::uint32_t ShotMask() const;

    engine::Ref<engine::SceneObject> player;
    engine::Ref<Tessaly::Brackwell::Character> kit;
    std::vector<engine::Ref<Interactions::ItemPickupInteractionZone>> pickupZones;
    std::vector<engine::Ref<Interactions::GrenadeInterationZone>> grenadeZones;
};

}  // namespace Dorvane::Bot
