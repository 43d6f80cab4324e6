// Which parts a weapon shows for its equipped attachments, skins, temporary try-ons and magazines.
#include "KitFixture.h"

#include "engine/render/MeshRenderer.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "engine/anim/Animator.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Laser.h"
#include "game/player/kit/LaserToggleInput.h"
#include "game/player/kit/Magazine.h"
#include "game/player/kit/Scope.h"

#include <set>

namespace {

using namespace Tessaly::Brackwell;
using Dorvane::Data::AttachmentData;
using kit_test::KitFixture;

// Checks that a weapon's model follows its attachments: SetAttachments picks the parts, and the
// tests read the result back through the manager's getters and the active flags of the part
// objects. A ChoiceCase pairs a list of equipped ids with the parts that should show, and one
// parameterised test runs the whole table. The tests after it cover removal, skins, try-ons,
// magazines and the lens. The laser test adds an arms object whose animator and inventory feed the
// input component.
struct ChoiceCase {
    const char* name;
    std::vector<const char*> equipped;
    bool scopeDefaultShow;
    const char* scope;   // object name of the equipped scope part
    bool scopeVisible;
    const char* muzzle;  // object name of the equipped muzzle part
    const char* grip;    // "" for none
    const char* laser;   // "" for none
};

class AttachmentChoices : public KitFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AttachmentChoices, ThePartsShownFollowTheEquippedList) {
    const ChoiceCase& c = GetParam();
    Weapon& weapon = SpawnWeapon("Rifle_Halberd");
    WeaponAttachmentManager& manager = Manager(weapon);
    // Set before SetAttachments, so that the choice of parts made there already sees it.
    manager.m_ScopeDefaultShow = c.scopeDefaultShow;
    std::vector<AttachmentData*> list;
    for (const char* id : c.equipped) list.push_back(Attachment(id));
    manager.SetAttachments(list);

    // Scope and muzzle fall back to a default part, so they must exist even for an empty list.
    // Grip and laser have no default and may be null.
    ASSERT_NE(manager.GetEquippedScope(), nullptr);
    EXPECT_EQ(manager.GetEquippedScope()->GetObject().Name(), c.scope);
    EXPECT_EQ(manager.GetEquippedScope()->GetObject().ActiveSelf(), c.scopeVisible);
    EXPECT_EQ(manager.IsCurrentScopeDefault(), std::string(c.scope) == "Sight_Iron");
    ASSERT_NE(manager.GetEquippedMuzzle(), nullptr);
    EXPECT_EQ(manager.GetEquippedMuzzle()->GetObject().Name(), c.muzzle);
    // A missing grip is read as an empty string, the same mark the table uses for none, so one
    // comparison covers both cases.
    EXPECT_EQ(manager.GetEquippedGrip() ? manager.GetEquippedGrip()->GetObject().Name() : "", c.grip);
    EXPECT_EQ(manager.GetEquippedLaser() ? manager.GetEquippedLaser()->GetObject().Name() : "", c.laser);

    // Exactly the equipped part of each kind is visible.
    int visibleMuzzles = 0, visibleScopes = 0, visibleGrips = 0;
    // An active flag adds 1 and an inactive one 0, so a previous part left switched on would raise
    // the count to 2.
    for (const auto& part : manager.m_MuzzleArray) visibleMuzzles += part->GetObject().ActiveSelf();
    for (const auto& part : manager.m_ScopeArray) visibleScopes += part->GetObject().ActiveSelf();
    for (const auto& part : manager.m_GripArray) visibleGrips += part->GetObject().ActiveSelf();
    EXPECT_EQ(visibleMuzzles, 1);
    // The iron sight is not counted among the parts of this array, so the expected number is 0
    // even when the sight is visible. The standard muzzle is counted in its array, which is why
    // that number stays 1.
    EXPECT_EQ(visibleScopes, std::string(c.scope) == "Sight_Iron" ? 0 : 1);
    EXPECT_EQ(visibleGrips, std::string(c.grip).empty() ? 0 : 1);
}

// The case name becomes part of the test name, so it has to be unique and limited to characters
// that GoogleTest accepts there. Scope_Longshot is an attachment for which this rifle has no part,
// which leads back to the iron sight.
INSTANTIATE_TEST_SUITE_P(
    , AttachmentChoices,
    ::testing::Values(
        ChoiceCase{"NothingShowsTheDefaults", {}, true, "Sight_Iron", true, "Muzzle_Standard", "", ""},
        ChoiceCase{"HiddenDefaultScope", {}, false, "Sight_Iron", false, "Muzzle_Standard", "", ""},
        ChoiceCase{"MatchedScope", {"Scope_Holo"}, true, "Scope_Holo", true, "Muzzle_Standard", "", ""},
        ChoiceCase{"ScopeWithoutAPartFallsBack", {"Scope_Longshot"}, true, "Sight_Iron", true, "Muzzle_Standard", "", ""},
        ChoiceCase{"FirstScopeOfTheListCounts", {"Scope_RedDot", "Scope_Holo"}, true, "Scope_RedDot", true, "Muzzle_Standard", "", ""},
        ChoiceCase{"MatchedMuzzle", {"Muzzle_Suppressor"}, true, "Sight_Iron", true, "Muzzle_Suppressor", "", ""},
        ChoiceCase{"GripAndLaser", {"Grip_Angled", "Laser_Green"}, true, "Sight_Iron", true, "Muzzle_Standard", "Grip_Angled",
                   "Laser_Green"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(KitFixture, AnEquippedGripOrLaserThatIsRemovedLeavesNothingShown) {
    Weapon& weapon = SpawnWeapon("Rifle_Halberd");
    WeaponAttachmentManager& manager = Manager(weapon);
    manager.SetAttachments({Attachment("Grip_Vertical"), Attachment("Laser_Red")});
    // Proves that the grip was on before it is taken off; otherwise the loops below would pass
    // without testing the removal.
    ASSERT_NE(manager.GetEquippedGrip(), nullptr);
    manager.SetAttachments({});
    for (const auto& grip : manager.m_GripArray) EXPECT_FALSE(grip->GetObject().ActiveSelf());
    for (const auto& laser : manager.m_LaserArray) EXPECT_FALSE(laser->GetObject().ActiveSelf());
}

TEST_F(KitFixture, ASkinRetexturesTheListedSlotsAndGoesWhenNoSkinIsListed) {
    Weapon& weapon = SpawnWeapon("Rifle_Halberd");
    WeaponAttachmentManager& manager = Manager(weapon);
    engine::MeshRenderer* body = manager.m_GunRenderers.front().m_Renderer.Get();
    ASSERT_NE(body, nullptr);
    const engine::Color authored = body->GetColor();
    // Slot 1 is left out on purpose of the list, so the test can show that a slot between two
    // skinned ones stays untouched.
    manager.m_GunRenderers.front().m_MaterialIndex = {0, 2};

    manager.SetAttachments({Attachment("WeaponSkin_Gold")});
    for (int slot : {0, 2}) {
        auto skinned = manager.GetSkinSlot(body, slot);
        ASSERT_TRUE(skinned.has_value()) << slot;
        EXPECT_EQ(skinned->skinMap, "weapon_skins/gold_plate");
        EXPECT_FLOAT_EQ(skinned->skinOverlay, 1.0f);
    }
    EXPECT_FALSE(manager.GetSkinSlot(body, 1).has_value());
    EXPECT_FLOAT_EQ(body->GetFloat("_SkinOverlay"), 1.0f);
    // GetColor gave the authored value earlier, while DrawColor is what the renderer ends up
    // showing with the skin applied.
    EXPECT_NE(body->DrawColor(), authored) << "the body shows the skin";

    // The new list is not empty but holds no skin, so the skin must go because none is listed, not
    // because everything was cleared.
    manager.SetAttachments({Attachment("Scope_Holo")});
    EXPECT_FALSE(manager.GetSkinSlot(body, 0).has_value());
    EXPECT_FLOAT_EQ(body->GetFloat("_SkinOverlay"), 0.0f);
    EXPECT_EQ(body->DrawColor(), authored);
}

TEST_F(KitFixture, ATemporaryAttachmentChangesTheModelButNotTheStats) {
    Weapon& weapon = SpawnWeapon("Rifle_Halberd");
    const int damage = weapon.GetDamage();
    const int magazine = weapon.GetAmmunitionTotal();
    // Kept as a pointer, so the check further down can tell that the weapon still uses this very
    // part and not another of the same name.
    ScopeBehaviour* equipped = weapon.GetEquippedScope();
    ASSERT_NE(equipped, nullptr);
    EXPECT_EQ(equipped->GetObject().Name(), "Scope_RedDot");

    weapon.SetTemporaryAttachment(Attachment("Muzzle_Suppressor"));
    // The second try-on replaces the first one, although the two are of different kinds. That is
    // why the muzzle is expected to be back at the standard part below.
    weapon.SetTemporaryAttachment(Attachment("Scope_Holo"));
    WeaponAttachmentManager& manager = Manager(weapon);
    EXPECT_EQ(manager.GetEquippedScope()->GetObject().Name(), "Scope_Holo") << "the try-on replaces the scope on the model";
    EXPECT_EQ(manager.GetEquippedMuzzle()->GetObject().Name(), "Muzzle_Standard") << "one try-on at a time";
    EXPECT_FALSE(equipped->GetObject().ActiveSelf());
    EXPECT_EQ(weapon.GetDamage(), damage);
    EXPECT_EQ(weapon.GetAmmunitionTotal(), magazine);
    EXPECT_EQ(weapon.GetEquippedScope(), equipped) << "the weapon still uses its equipped parts";

    // Rebuilds the model from what is really equipped, which ends the try-on without a call of its
    // own for that.
    weapon.ApplyUpgrades();
    EXPECT_EQ(manager.GetEquippedScope()->GetObject().Name(), "Scope_RedDot");
}

TEST_F(KitFixture, EachWeaponShowsOneOfItsMagazines) {
    std::set<std::string> seen;
    // Spawns the weapon repeatedly and collects the names, so that both magazines get a chance to
    // appear. A weapon without a magazine adds an empty name, and the final comparison of the sets
    // then fails.
    for (int i = 0; i < 12; ++i) {
        Weapon& weapon = SpawnWeapon("Rifle_Marauder");
        WeaponAttachmentManager& manager = Manager(weapon);
        ASSERT_EQ(manager.m_MagazineArray.size(), 2u);
        int visible = 0;
        for (const auto& magazine : manager.m_MagazineArray) visible += magazine->GetObject().ActiveSelf();
        EXPECT_EQ(visible, 1);
        seen.insert(manager.GetEquippedMagazine() ? dynamic_cast<Magazine*>(manager.GetEquippedMagazine())->GetObject().Name() : "");
        EXPECT_EQ(weapon.GetAmmunitionTotal(), 150) << "the tier sets the size whichever magazine shows";
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Magazine_A", "Magazine_B"}));
}

TEST_F(KitFixture, TheLensShowsItsLookOnlyWhileAiming) {
    Weapon& weapon = SpawnWeapon("Rifle_Halberd");
    auto* scope = dynamic_cast<Scope*>(weapon.GetEquippedScope());
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(scope->LensRenderer(), nullptr);
    EXPECT_EQ(scope->LensRenderer()->GetColor(), scope->m_MaterialHidden);
    // The look while aiming is only required to differ from the hidden colour, whereas stopping
    // must restore exactly that colour.
    scope->OnAim();
    EXPECT_NE(scope->LensRenderer()->GetColor(), scope->m_MaterialHidden);
    scope->OnAimStop();
    EXPECT_EQ(scope->LensRenderer()->GetColor(), scope->m_MaterialHidden);
    EXPECT_FLOAT_EQ(scope->GetWeaponScopeFOV(), 0.0f) << "no scope camera";
}

}  // namespace

namespace {

using namespace Tessaly::Brackwell;

// The loadout as the laser input sees it: one equipped weapon.
class OneWeaponInventory final : public InventoryBehaviour {
public:
    // Set by the test and not owned here. While it is null, GetEquipped returns null too, as for
    // empty hands.
    WeaponBehaviour* weapon = nullptr;
    int GetLastIndex() const override { return 0; }
    int GetNextIndex() const override { return 0; }
    Dorvane::Data::WeaponData* GetEquipped() const override { return weapon ? weapon->WeaponData() : nullptr; }
    int GetEquippedIndex() const override { return 0; }
    void Init(Dorvane::Data::WeaponData*) override {}
    // The index is ignored, since there is a single weapon, and equipping leaves it in place.
    Dorvane::Data::WeaponData* Equip(int) override { return GetEquipped(); }
    int GetIndexOf(const Dorvane::Data::WeaponData*) const override { return 0; }
    WeaponBehaviour* GetEquippedWeapon() const override { return weapon; }
};

using LaserInput = kit_test::KitFixture;

TEST_F(LaserInput, TheLaserHidesWhileAimingOrRunningAndKeepsItsToggledState) {
    Weapon& weapon = SpawnWeapon("Rifle_Halberd");
    WeaponAttachmentManager& manager = Manager(weapon);
    manager.SetAttachments({Attachment("Laser_Red")});
    auto* laser = dynamic_cast<Laser*>(manager.GetEquippedLaser());
    ASSERT_NE(laser, nullptr);
    engine::SceneObject* beam = laser->m_LaserTransform.Get();
    ASSERT_NE(beam, nullptr);

    engine::SceneObject& arms = h->GetWorld().CreateObject("Arms");
    auto* animator = arms.AddComponent<engine::Animator>();
    // The input is steered through the Aim and Running flags set below, which live on this
    // animator.
    animator->SetController(h->Assets().Get<engine::AnimatorController>("KitArms"));
    auto* inventory = arms.AddComponent<OneWeaponInventory>();
    inventory->weapon = &weapon;
    auto* input = arms.AddComponent<LaserToggleInput>();
    input->m_Animator = animator;
    input->m_InventoryBehaviour = inventory;
    // The input reads the animator when the world steps, so a changed flag shows on the beam only
    // after a Step.
    h->Step();
    EXPECT_TRUE(beam->ActiveSelf());

    animator->SetBool(AHashes::Aim, true);
    h->Step();
    EXPECT_FALSE(beam->ActiveSelf()) << "hidden while aiming";
    animator->SetBool(AHashes::Aim, false);
    h->Step();
    EXPECT_TRUE(beam->ActiveSelf());

    // Takes effect at once, with no step in between, unlike the animator flags.
    input->Toggle();
    EXPECT_FALSE(beam->ActiveSelf());
    // Running hides the beam and stopping ends that reason. Since the laser was toggled off
    // before, the end of the run must not bring it back.
    animator->SetBool(AHashes::Running, true);
    h->Step();
    animator->SetBool(AHashes::Running, false);
    h->Step();
    EXPECT_FALSE(beam->ActiveSelf()) << "back to its toggled state: off";
    EXPECT_FALSE(laser->IsActive());
}

}  // namespace
