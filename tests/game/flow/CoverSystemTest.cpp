// Cover systems hand out their own free places and withdraw destroyed ones.
#include "game/characters/AICharacter.h"
#include "game/characters/EnemyPlace.h"
#include "game/characters/ICoverOccupant.h"
#include "game/flow/CoverSystem.h"
#include "tests/game/flow/MissionFixture.h"

namespace mission_test {
namespace {

using Dorvane::Characters::AICharacter;
using Dorvane::Characters::Behaviours::NPC::EnemyCoverPlace;
using Dorvane::Characters::Behaviours::NPC::EnemyStandingPlace;
using Dorvane::Environment::CoverSystem;
using Place = CoverSystem::Place;

// Both a component and an occupant, so it can sit on a character's object, be found there through
// the interface and count the requests to move.
struct MovingCoverUser : Dorvane::Characters::ICoverOccupant, engine::Component {
    int coverChanges = 0;
    void ForceChangeCurrentCover() override { ++coverChanges; }
    void ForceChangeCurrentStandingPlace() override {}
};

class CoverSystemTest : public MissionFixture {
protected:
    // The result is dereferenced unchecked, so the room must have a cover system somewhere below
    // it.
    CoverSystem& SystemOf(const std::string& room) {
        return *RoomNamed(room).GetObject().GetComponentInChildren<CoverSystem>();
    }
};

TEST_F(CoverSystemTest, HandsOutOnlyItsOwnFreePlaces) {
    Load();
    CoverSystem& first = SystemOf("Room 1");
    CoverSystem& second = SystemOf("Room 2");
    ASSERT_EQ(first.CoverPlaces().size(), 3u);
    ASSERT_EQ(first.StandingPlaces().size(), 1u);

    // The argument narrows the search; places of another room are not this system's to give, so
    // nothing remains.
    EXPECT_EQ(first.GetEmptyCoverPlace(second.CoverPlaces()), nullptr);  // all of another system
    for (std::size_t i = 0; i < first.CoverPlaces().size(); ++i) {
        Place* got = first.GetEmptyCoverPlace();
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(first.ContainsCover(got));
        // Asking alone does not reserve a place. Marking it used makes the next call return
        // another, so three rounds use up all three.
        static_cast<EnemyCoverPlace*>(got)->SetAsUsed(true, nullptr);
    }
    EXPECT_EQ(first.GetEmptyCoverPlace(), nullptr);  // every place in use
    // Standing places are counted apart from covers, so a full set of covers does not block them.
    EXPECT_NE(first.GetEmptyStandingPlace({}), nullptr);
}

TEST_F(CoverSystemTest, DestroyedPlaceIsWithdrawnOnceAndItsOccupantMoves) {
    Load();
    CoverSystem& system = SystemOf("Room 1");
    auto* cover = static_cast<EnemyCoverPlace*>(system.CoverPlaces().front());
    AICharacter* bandit = RoomNamed("Room 1").GetObject().GetComponentInChildren<AICharacter>();
    // The bandit's own cover behaviour gives way to the recording one.
    if (auto* own = bandit->GetObject().GetComponent<Dorvane::Characters::ICoverOccupant>())
        h.GetWorld().DestroyImmediate(*dynamic_cast<engine::Component*>(own));
    // Added after the bandit's own behaviour is gone, so a lookup by interface can only find this
    // one.
    auto* user = bandit->GetObject().AddComponent<MovingCoverUser>();
    // The occupant is passed along so that there is someone to send away when the place goes.
    cover->SetAsUsed(true, bandit);

    cover->DestroyCover();
    // Repeated on purpose: the occupant must be told once, not twice, and the count must drop from
    // 3 to 2 and no further.
    cover->DestroyCover();
    EXPECT_FALSE(system.ContainsCover(cover));
    EXPECT_FALSE(cover->GetObject().ActiveSelf());
    EXPECT_EQ(user->coverChanges, 1);
    EXPECT_EQ(system.CoverPlaces().size(), 2u);
}

}  // namespace
}  // namespace mission_test
