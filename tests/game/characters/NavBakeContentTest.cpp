// Every shipped mission loads its saved navigation mesh instead of baking one: the bake under content/
// matches the level as it is. After changing a level's walkable geometry, run `dorvane-tools bake-navmesh`.
#include "DamageFixture.h"

#include "engine/nav/NavMeshSurface.h"

#include <string>

namespace {

class NavBakeContentTest : public damage_test::DamageFixture, public ::testing::WithParamInterface<int> {};

TEST_P(NavBakeContentTest, TheMissionLoadsItsSavedBakeBecauseItMatchesTheLevel) {
    const std::string mission = "Mission_0" + std::to_string(GetParam());
    Load(mission);
    auto surfaces = h.GetWorld().FindObjectsOfType<engine::NavMeshSurface>();
    ASSERT_FALSE(surfaces.empty());
    for (engine::NavMeshSurface* surface : surfaces) {
        EXPECT_FALSE(surface->m_BakedFile.empty()) << mission << ": " << surface->GetObject().Path() << " has no saved bake";
        EXPECT_TRUE(surface->LoadedFromFile())
            << mission << ": '" << surface->m_BakedFile << "' is missing or stale; run `dorvane-tools bake-navmesh`";
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, NavBakeContentTest, ::testing::Range(1, 9));

}  // namespace
