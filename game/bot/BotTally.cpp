/*
 * Listeners on the player's and body parts' events add to one shared set of counts, while reloads
 * and weapon switches are written from outside through Counts(). A fight's share comes from
 * subtracting an earlier copy.
 */
#include "game/bot/BotTally.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/HeadshotIndicator.h"
#include "game/flow/PlayerLink.h"
#include "game/player/kit/Character.h"

namespace Dorvane::Bot {

ShotCounts ShotCounts::operator-(const ShotCounts& e) const {
    // The values fill the fields in declaration order; damageTaken 50 now and 30 earlier gives 20.
    return {shots - e.shots,         hits - e.hits,         headshots - e.headshots, hostageHits - e.hostageHits,
            damageTaken - e.damageTaken, hitsTaken - e.hitsTaken, reloads - e.reloads, weaponSwitches - e.weaponSwitches};
}

nlohmann::json ShotCounts::ToJson() const {
    return {{"shots", shots},       {"hits", hits},           {"headshots", headshots},
            {"hostageHits", hostageHits}, {"damageTaken", damageTaken}, {"hitsTaken", hitsTaken},
            {"reloads", reloads},   {"weaponSwitches", weaponSwitches}};
}

void BotTally::WatchPlayer(Tessaly::Brackwell::Character* kit, IPlayerHealth* health) {
    if (kit) player.Listen(kit->OnWeaponFired, [this] { ++counts.shots; });
    if (health)
        player.Listen(health->DamageReceivedEvent(), [this](int amount, int) {
            counts.damageTaken += amount;
            ++counts.hitsTaken;
        });
}

void BotTally::WatchBodies(engine::World& world) {
    for (Characters::DamageReceiver* part : world.FindObjectsOfType<Characters::DamageReceiver>(true)) {
        // Copied into the listener, so a later change of the flag does not move this part's hits
        // to the other count.
        const bool hostage = part->m_IsHostage;
        // PlayerBot repeats this scan every 30 frames, so a second listener on the same part would
        // count each hit twice.
        bodies.Listen(part->OnProjectileHit, [this, hostage] { ++(hostage ? counts.hostageHits : counts.hits); });
        if (part->GetComponent<Characters::HeadshotIndicator>() && !hostage)
            bodies.Listen(part->OnHealthReachedZero, [this](Characters::DamageReceiver&) { ++counts.headshots; });
    }
}

void BotTally::Clear() {
    // Counting resumes only once both Watch methods run again.
    player.Clear();
    bodies.Clear();
    counts = {};
}

}  // namespace Dorvane::Bot
