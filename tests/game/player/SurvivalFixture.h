#pragma once
// The kit's first-person rig with the player's survival components beside it: Health and the player's
// character, PlayerHealth, the cover state, the invincibility keeper (with tuning written by the test)
// and the death handler, in a mission whose level controller the test starts, fails and revives.
#include "ActionFixture.h"

#include "engine/device/RecordingHaptics.h"
#include "engine/device/Services.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/flow/LevelController.h"
#include "game/flow/PlayerLink.h"
#include "game/player/PlayerCoverBehaviour.h"
#include "game/player/PlayerDeathHandler.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerInvincibility.h"
#include "game/player/PlayerInvincibilityData.h"
#include "game/player/kit/LeaningInput.h"

namespace kit_test {

// The player's revive as the player root does it: alive again, full health, then the revive event.
class RevivablePlayer final : public Dorvane::Characters::Character, public Dorvane::IPlayer {
    DORVANE_OBJECT(RevivablePlayer, Dorvane::Characters::Character)
public:
    std::optional<Dorvane::Data::WeaponClass> GetEquippedWeaponClass() const override { return std::nullopt; }
    void Revive() override {
        IsDead = false;
        if (Dorvane::Characters::Health* own = GetHealth()) own->Reset();
        ++revives;
    }
    int revives = 0;
};

class SurvivalFixture : public ActionFixture {
protected:
    using PlayerHealth = Dorvane::Characters::Behaviours::Player::PlayerHealth;
    using PlayerInvincibility = Dorvane::Characters::Behaviours::Player::PlayerInvincibility;
    using PlayerCoverBehaviour = Dorvane::Characters::Behaviours::Player::PlayerCoverBehaviour;
    using Tuning = Dorvane::Data::PlayerInvincibilityData;

    SurvivalFixture() {
        engine::TypeOf<RevivablePlayer>();
        tuning = std::make_unique<Tuning>();
        // Round numbers so a timeline reads plainly; each row differs from the others.
        tuning->ScopingInvincibility = 0.5f;
        tuning->ResetDelayAfterHit = {0.1f, 0.5f};
        tuning->DamageMultiplierWithinResetDelay = 0.25f;
        tuning->Pistol = {1.0f, 0.5f, 1.0f};
        tuning->Rifle = {2.0f, 1.0f, 3.0f};
        tuning->Sniper = {3.0f, 1.5f, 4.0f};
        tuning->BonusWeapon = {4.0f, 2.0f, 5.0f};
        level = h->GetWorld().CreateObject("Level").AddComponent<Dorvane::LevelController>();
        level->m_AutoStartMission = false;
    }

    // The rig for these classes, then the survival components; runs their first frame.
    void SpawnPlayer(std::vector<WeaponClass> classes, int maxHealth = 100) {
        Spawn(std::move(classes));
        player->SetTag("Player");
        leaning = h->GetWorld().CreateObject("Leaning", player).AddComponent<Tessaly::Brackwell::LeaningInput>();
        leaning->characterBehaviour.Reset(character);
        health = player->AddComponent<Dorvane::Characters::Health>();
        health->SetMaxHealth(maxHealth);
        body = player->AddComponent<RevivablePlayer>();
        playerHealth = player->AddComponent<PlayerHealth>();
        cover = player->AddComponent<PlayerCoverBehaviour>();
        invincibility = player->AddComponent<PlayerInvincibility>();
        invincibility->m_Data.Reset(tuning.get());
        player->AddComponent<Dorvane::Characters::Behaviours::Player::PlayerDeathHandler>();
        Listen();
        // Past the haptics' throttle of the first frames.
        h->Step(10);
    }
    void Listen() {
        received = playerHealth->OnDamageReceived.Subscribe([this](int amount, int type) { hits.push_back({amount, type}); });
        failed = level->OnMissionFailed.Subscribe([this] { ++failures; });
    }
    std::size_t Haptics() const {
        return const_cast<SurvivalFixture*>(this)->h->Services().haptics->Count(engine::device::HapticPreset::MediumImpact);
    }

public:
    std::unique_ptr<Tuning> tuning;
    Dorvane::LevelController* level = nullptr;
    Tessaly::Brackwell::LeaningInput* leaning = nullptr;
    Dorvane::Characters::Health* health = nullptr;
    RevivablePlayer* body = nullptr;
    PlayerHealth* playerHealth = nullptr;
    PlayerCoverBehaviour* cover = nullptr;
    PlayerInvincibility* invincibility = nullptr;
    struct Hit {
        int amount;
        int type;
    };
    std::vector<Hit> hits;
    int failures = 0;
    engine::Subscription received;
    engine::Subscription failed;
};

}  // namespace kit_test
