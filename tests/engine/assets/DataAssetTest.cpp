/*
 * Checks that a data asset is one shared object for its asset system, whichever way it is reached.
 * The fixture writes a pistol that has both a file id and a catalogue key, and a scene that refers
 * to it. The tests reach it through these names and compare addresses, and use the journal to
 * count hooks. They also cover assets that refer to each other and two files that claim one id.
 */
#include "AssetTestSupport.h"

namespace assets_test {
namespace {

using Lines = std::vector<std::string>;

class DataAssets : public AssetTest {
protected:
    void SetUp() override {
        // The key differs from the file name on purpose: `Stats_Pistol` and `Pistol` have to lead
        // to the same object.
        Write("catalog.json", R"({"entries": {"Stats_Pistol": {"file": "assets/weapons/Pistol.json", "kind": "asset"}}})");
        Write("assets/weapons/Pistol.json", R"({"$type": "WeaponStats", "m_Damage": 7})");
        Write("scenes/Armory.scene.json", R"({"objects": [{"name": "Rack", "components": [{"$type": "Health", "m_Weapon": "Pistol"}]}]})");
    }
};

TEST_F(DataAssets, EnableHookRunsOnceHoweverTheAssetIsReachedAndDisableWhenTheSystemEnds) {
    {
        // A world of its own in an inner block, so that it and its asset system are gone before
        // the last check reads the journal.
        World local;
        auto& assets = local.AddSystem<AssetSystem>(local, settings);
        WeaponStats* byId = assets.Get<WeaponStats>("Pistol");
        ASSERT_NE(byId, nullptr);
        EXPECT_EQ(byId->m_Damage, 7);
        EXPECT_EQ(byId->Name(), "Pistol");
        EXPECT_EQ(byId->SourceFile(), "assets/weapons/Pistol.json");
        EXPECT_EQ(assets.Get<WeaponStats>("Stats_Pistol"), byId);  // its catalogue key names the same asset
        auto handle = assets.LoadAsync<WeaponStats>("Stats_Pistol");
        assets.LoadScene("Armory");
        local.Frame(1.0 / 60.0);
        EXPECT_EQ(handle.Result(), byId);
        EXPECT_TRUE(byId->IsEnabled());
        // Two direct lookups, one async load and one scene reference have reached the asset by
        // now, yet just one enable is logged.
        EXPECT_EQ(journal, (Lines{"Pistol.OnEnable"}));
    }
    EXPECT_EQ(journal, (Lines{"Pistol.OnEnable", "Pistol.OnDisable"}));
}

TEST_F(DataAssets, TheAccessorFindsTheWorldsSystem) {
    AssetSystem& mine = Assets();
    // The qualified name picks the free function; unqualified, the fixture's own member would be
    // called.
    EXPECT_EQ(&engine::Assets(world), &mine);
    EXPECT_EQ(&engine::Assets(), &mine);  // the test's world is the current one
    EXPECT_EQ(engine::Assets().Get<WeaponStats>("Pistol")->m_Damage, 7);
}

TEST_F(DataAssets, AssetsThatReferToEachOtherBothResolve) {
    Write("assets/weapons/Rifle.json", R"({"$type": "WeaponStats", "m_Upgrade": "Carbine"})");
    Write("assets/weapons/Carbine.json", R"({"$type": "WeaponStats", "m_Upgrade": "Rifle"})");
    // Loading Rifle needs Carbine, which refers back to a Rifle that is not finished yet, so the
    // loader has to cope with the cycle.
    WeaponStats* rifle = Assets().Get<WeaponStats>("Rifle");
    WeaponStats* carbine = Assets().Get<WeaponStats>("Carbine");
    ASSERT_TRUE(rifle && carbine);
    EXPECT_EQ(rifle->m_Upgrade.Get(), carbine);
    EXPECT_EQ(carbine->m_Upgrade.Get(), rifle);
    // One enable hook for each asset: going round the cycle must not load either of them twice.
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(DataAssets, TwoFilesWithOneIdAreAStartupError) {
    // The folder is not part of the id, so this file claims `Pistol` a second time. The error is
    // filed under one path and names the other, so both can be found.
    Write("assets/shop/Pistol.json", R"({"$type": "WeaponStats"})");
    ASSERT_EQ(Assets().StartupErrors().size(), 1u);
    EXPECT_EQ(Assets().StartupErrors()[0].File(), "assets/weapons/Pistol.json");
    EXPECT_NE(Assets().StartupErrors()[0].Problem().find("assets/shop/Pistol.json"), std::string::npos);
}

}  // namespace
}  // namespace assets_test
