// The player's cover at a room's spot on the kit's rig: each cover type's crouch or lean, scoping out of
// and back into cover, firing 0.2 s after leaving cover, and the room's completion ending the cover.
#include "SurvivalFixture.h"

#include "game/flow/Room.h"
#include "game/player/PlayerCover.h"

#include <string>

namespace kit_test {
namespace {

using Dorvane::Characters::Behaviours::Player::PlayerCover;
using CoverType = PlayerCover::CoverType;

class PlayerCoverFixture : public SurvivalFixture {
protected:
    // A room whose spot gives this cover, then the player, reached and standing at the spot. The room is
    // the mission's last and stays open until the test counts its one enemy dead.
    void ArriveAt(CoverType type) {
        engine::World& world = h->GetWorld();
        engine::SceneObject& spot = world.CreateObject("Spot");
        spot.AddComponent<PlayerCover>()->m_Cover = type;
        room = world.CreateObject("Room").AddComponent<Dorvane::Environment::Room>();
        room->m_StandingPosition.Reset(&spot);
        room->m_IsLevelCompletedOnLastEnemyKilled = true;
        level->TotalEnemy = 1;
        SpawnPlayer({WeaponClass::Pistol});
        Gun().FillAmmunition(Gun().GetAmmunitionTotal());
        BindKeys();
        room->RoomReached();
        cover->OnMoveTargetReached();
    }
    // Runs `seconds` and tells whether firing was allowed at any frame in between.
    bool AimingAllowedWithin(float seconds) {
        const float end = Now() + seconds;
        bool allowed = false;
        while (Now() < end) {
            h->Step();
            allowed = allowed || cover->AimingCompleted();
        }
        return allowed;
    }

    Dorvane::Environment::Room* room = nullptr;
};

struct CoverCase {
    CoverType type;
    bool inCover;       // at the spot, not scoping
    bool crouched;      // at the spot, not scoping
    float leanOut;      // lean asked for while scoping
};

TEST_F(PlayerCoverFixture, EachCoverTypeMapsScopingToStandingOrLeaningOut) {
    const CoverCase cases[] = {
        {CoverType::Crouch, true, true, 0.0f},
        {CoverType::LeanLeft, true, false, -1.0f},
        {CoverType::LeanRight, true, false, 1.0f},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ArriveAt(c.type);
        std::vector<bool> changes;
        auto changed = cover->OnCoverChanged.Subscribe([&](bool inCover) { changes.push_back(inCover); });
        EXPECT_EQ(cover->IsInCover(), c.inCover);
        EXPECT_EQ(movement->crouching, c.crouched);
        EXPECT_FLOAT_EQ(leaning->leaningInput, 0.0f);
        EXPECT_FALSE(cover->AimingCompleted()) << "no firing from cover";
        EXPECT_TRUE(character->isExtendedScopeNeeded);

        // Scoping (fire held) leaves cover; firing is allowed 0.2 s later, not before.
        Down(engine::Key::F);
        h->Step();
        const float out = Now();
        EXPECT_FALSE(cover->IsInCover());
        EXPECT_FALSE(movement->crouching);
        EXPECT_FLOAT_EQ(leaning->leaningInput, c.leanOut * leaning->m_LeanClamp) << "full lean, within the kit's clamp";
        EXPECT_TRUE(changes == std::vector<bool>{false});
        while (Now() < out + 0.18f) {
            EXPECT_FALSE(cover->AimingCompleted()) << "at " << Now() - out;
            h->Step();
        }
        while (Now() < out + 0.22f) h->Step();
        EXPECT_TRUE(cover->AimingCompleted());

        // Letting go scopes out after the kit's stop delay: back into cover, firing withdrawn.
        h->Step(20);
        Up(engine::Key::F);
        ASSERT_TRUE(h->RunUntil([&] { return !character->IsScoping(); }, 120));
        EXPECT_TRUE(cover->IsInCover());
        EXPECT_EQ(movement->crouching, c.crouched);
        EXPECT_FLOAT_EQ(leaning->leaningInput, 0.0f);
        EXPECT_FALSE(cover->AimingCompleted());

        // The room's completion ends the cover: standing, no lean, free to fire.
        level->TotalDeadEnemy = 0;
        level->AddDeadEnemy();
        ASSERT_TRUE(h->RunUntil([&] { return room->IsCompleted(); }, 600)) << "the room completes after its slow motion";
        EXPECT_FALSE(cover->IsInCover());
        EXPECT_FALSE(movement->crouching);
        EXPECT_FLOAT_EQ(leaning->leaningInput, 0.0f);
        EXPECT_TRUE(cover->AimingCompleted());
        EXPECT_FALSE(character->isExtendedScopeNeeded);

        changed.Reset();
        h->GetWorld().DestroyImmediate(*player);
        h->GetWorld().DestroyImmediate(room->GetObject());
        level->TotalDeadEnemy = 0;
        h->Step();
    }
}

TEST_F(PlayerCoverFixture, ScopingInAndOutWithinTheDelayNeverAllowsFiring) {
    ArriveAt(CoverType::LeanRight);
    cover->OnScoping(true);
    EXPECT_FALSE(AimingAllowedWithin(0.1f));
    cover->OnScoping(false);
    EXPECT_FALSE(AimingAllowedWithin(0.5f)) << "entering cover cancelled the pending permission";
}

TEST_F(PlayerCoverFixture, WithoutCoverReadinessFollowsScopingAtOnce) {
    for (bool marker : {true, false}) {
        SCOPED_TRACE(marker ? "a spot of type None" : "a spot without a marker");
        ArriveAt(CoverType::None);
        if (!marker) {
            h->GetWorld().DestroyImmediate(*room->StandingPosition()->GetComponent<PlayerCover>());
            cover->OnMoveTargetReached();
        }
        EXPECT_FALSE(cover->IsInCover());
        EXPECT_FALSE(character->isExtendedScopeNeeded);
        cover->OnScoping(true);
        EXPECT_TRUE(cover->AimingCompleted());
        cover->OnScoping(false);
        EXPECT_FALSE(cover->AimingCompleted());
        EXPECT_FALSE(cover->IsInCover());
        h->GetWorld().DestroyImmediate(*player);
        h->GetWorld().DestroyImmediate(room->GetObject());
        h->Step();
    }
}

}  // namespace
}  // namespace kit_test
