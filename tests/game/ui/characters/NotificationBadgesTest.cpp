// The "new" badges: the widget shows a count and pulses 1 to 1.3 and back; groups add up their badges and
// nest; clearing one attachment recounts its cell, its tab, its weapon and every group above; skin badges
// follow the skins' flags (the all-characters badge too, up through a group); enabling and disabling never
// piles up handlers.
#include "tests/game/ui/menu/MenuTestSupport.h"

#include "engine/ui/Button.h"
#include "game/progression/AttachmentData.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerSkin.h"
#include "game/progression/WeaponData.h"
#include "game/ui/armory/AttachmentSelectionItem.h"
#include "game/ui/armory/AttachmentTabs.h"
#include "game/ui/armory/SelectionItem.h"
#include "game/ui/characters/NotificationBadges.h"
#include "game/ui/characters/SkinTab.h"

namespace {

using namespace Dorvane::Notification;
using Dorvane::Data::AttachmentData;
using Dorvane::Data::AttachmentType;
using Dorvane::Data::WeaponData;

// A leaf whose count a test sets.
class CountBadge final : public NotificationBadge {
    // Lets the leaf take part in the engine's typed component lookups under its own name, with
    // NotificationBadge as its base.
    DORVANE_OBJECT(CountBadge, NotificationBadge)

public:
    // Passes its own stored count back through SetCount, so a count given by Set before a group
    // initialises the leaf is kept rather than reset to zero.
    void Initialize() override {
        _isInitialized = true;
        ++initializations;
        SetCount(_numberOfNotification);
    }
    // Only the flag drops; the count stays as it was.
    void Deinitialize() override { _isInitialized = false; }
    void Set(int n) { SetCount(n); }
    int initializations = 0;
};

// Builds badges by hand, so each test decides which references are filled and when. The asset
// getters dereference their lookup directly, so the names passed in must exist, and they hand out
// the same objects the badges read: a flag changed through Warden() or Skin() is what the widgets
// count.
class Badges : public menu_test::MenuWorld {
protected:
    // The widget component sits on the outer object while the disc is a child and the number a
    // child of the disc. Switching the disc off therefore hides the number with it, and the outer
    // object stays on.
    NotificationBadgeUI& MakeWidget(engine::SceneObject& parent) {
        engine::SceneObject& object = Make("Badge", &parent);
        auto* widget = object.AddComponent<NotificationBadgeUI>();
        engine::Image& disc = MakeImage("Disc", &object);
        // Starts hidden, so a widget that was never told to show reads as not shown. The test of
        // the group without a list relies on this.
        disc.GetObject().SetActive(false);
        widget->m_Badge.Reset(&disc);
        widget->m_CountText.Reset(&MakeText("Count", &disc.GetObject()));
        return *widget;
    }
    // The count is set before the leaf joins a group, so a group has to pick it up while
    // initialising, not from a later change.
    CountBadge& Leaf(int count) {
        auto* badge = Make("Leaf").AddComponent<CountBadge>();
        badge->Set(count);
        return *badge;
    }
    // Takes any component, a plain RectTransform included, since only its object's RectTransform
    // is used. The fold lists the children in argument order. Widget and list come before
    // Initialize, because a group that has no list at that point stays uninitialised.
    template <typename... B>
    NotificationGroupBadge& Group(B&... children) {
        engine::SceneObject& object = Make("Group");
        auto* group = object.AddComponent<NotificationGroupBadge>();
        group->m_NotificationBadgeUI.Reset(&MakeWidget(object));
        (group->AddRectTransformItem(children.GetObject().template GetComponent<engine::RectTransform>()), ...);
        group->Initialize();
        return *group;
    }
    // Asks for the state in the hierarchy, so a disc that is on under a switched-off parent counts
    // as hidden.
    static bool Shown(const NotificationBadgeUI& widget) { return widget.m_Badge->GetObject().ActiveInHierarchy(); }
    WeaponData& Warden() { return *h->Assets().Get<WeaponData>("Pistol_Warden"); }
    AttachmentData& Attachment(const std::string& name) { return *h->Assets().Get<AttachmentData>(name); }
    Dorvane::Characters::PlayerData& Character(const std::string& name) { return *h->Assets().Get<Dorvane::Characters::PlayerData>(name); }
    Dorvane::Characters::PlayerSkin& Skin(const std::string& name) { return *h->Assets().Get<Dorvane::Characters::PlayerSkin>(name); }
};

// Zero, a positive and a negative count are tried on one widget, so the last checks also prove
// that a running pulse is stopped and not merely hidden.
TEST_F(Badges, TheWidgetShowsACountAndPulsesFromOneToOnePointThreeAndBack) {
    NotificationBadgeUI& widget = MakeWidget(Make("Button"));
    widget.ShowIfNeeded(0);
    EXPECT_FALSE(Shown(widget));
    widget.ShowIfNeeded(3);
    ASSERT_TRUE(Shown(widget));
    EXPECT_EQ(widget.m_CountText->GetText(), "3");
    engine::Transform& disc = widget.m_Badge->GetObject().GetTransform();
    EXPECT_FLOAT_EQ(disc.LocalScale().x, 1.0f);
    // Each half of the pulse takes one second: scale 1 at the start, about 1.3 after the first
    // step and about 1 after the second. The 0.02 leaves room for where the frames fall around the
    // turning points.
    h->StepSeconds(1.0);
    EXPECT_NEAR(disc.LocalScale().x, 1.3f, 0.02f);
    h->StepSeconds(1.0);
    EXPECT_NEAR(disc.LocalScale().x, 1.0f, 0.02f);
    // Moves on into the next pulse, so the scale is away from 1 when Show is called. Without it
    // the scale would already be near 1 and would say little about a restart.
    h->StepSeconds(0.5);
    widget.Show(2);
    EXPECT_FLOAT_EQ(disc.LocalScale().x, 1.0f) << "every show restarts the pulse from 1";
    // A negative count is handled like zero: the disc goes off and the pulse ends.
    widget.ShowIfNeeded(-1);
    EXPECT_FALSE(Shown(widget));
    EXPECT_FALSE(widget.Pulsing());
}

// Two levels of groups: 1 + 1 gives 2, 3 stays 3, and the group above them adds 2 + 3 to 5.
TEST_F(Badges, GroupsAddUpTheirBadgesNestAndRecountWhenOneClears) {
    CountBadge& a = Leaf(1);
    CountBadge& b = Leaf(1);
    CountBadge& c = Leaf(3);
    NotificationGroupBadge& two = Group(a, b);
    NotificationGroupBadge& three = Group(c);
    NotificationGroupBadge& top = Group(two, three);
    EXPECT_EQ(two.NumberOfNotification(), 2);
    EXPECT_EQ(three.NumberOfNotification(), 3);
    EXPECT_EQ(top.NumberOfNotification(), 5);
    EXPECT_EQ(top.m_NotificationBadgeUI->m_CountText->GetText(), "5");
    // Only the leaf is touched. Its change has to climb by itself, first to the inner group (0 + 1
    // = 1) and then to the outer one (1 + 3 = 4).
    a.Set(0);
    EXPECT_EQ(two.NumberOfNotification(), 1);
    EXPECT_EQ(top.NumberOfNotification(), 4);

    // Initialising again (a parent initialises its child groups too) keeps one handler per child.
    top.Initialize();
    top.Initialize();
    // Counts how often the top group reports. The change of c from 3 to 2 passes through one inner
    // group, so exactly one report is due; a handler doubled by the extra Initialize calls would
    // raise more, even though the total of 1 + 2 = 3 would still look right.
    int updates = 0;
    engine::Subscription counted = top.OnNotificationUpdate().Subscribe([&updates] { ++updates; });
    c.Set(2);
    EXPECT_EQ(top.NumberOfNotification(), 3);
    EXPECT_EQ(updates, 1);
}

TEST_F(Badges, AGroupWithNoListStaysUninitialisedAndAListedObjectWithoutABadgeIsSkipped) {
    engine::SceneObject& object = Make("Group");
    auto* empty = object.AddComponent<NotificationGroupBadge>();
    empty->m_NotificationBadgeUI.Reset(&MakeWidget(object));
    // Nothing was added to the list, so this call leaves the group uninitialised and its widget
    // hidden.
    empty->Initialize();
    EXPECT_FALSE(empty->IsInitialized());
    EXPECT_FALSE(Shown(*empty->m_NotificationBadgeUI));
    engine::SceneObject& plain = Make("Plain");
    // The plain object has a RectTransform but no badge. It goes first in the list, so skipping it
    // must not stop the leaf after it from being counted.
    NotificationGroupBadge& group = Group(*plain.GetComponent<engine::RectTransform>(), Leaf(2));
    EXPECT_EQ(group.Children().size(), 1u);
    EXPECT_EQ(group.NumberOfNotification(), 2);
    // Adds an entry that points at nothing, then reports the change by hand because the vector was
    // edited directly. After the clean-up only the leaf's transform is left.
    group.m_Transforms.emplace_back();
    group.OnTransformListValueChanged();
    EXPECT_EQ(group.m_Transforms.size(), 1u) << "missing entries and objects without a badge are dropped";
}

// Puts three badges on the same weapon, each with a different scope: one attachment for the cell,
// one attachment type for the tab, and the whole weapon for the weapon cell, which also feeds a
// group.
class AttachmentBadges : public Badges {
protected:
    // Flags are set before any badge exists, so the first counts come from initialising and the
    // later ones from changes.
    void SetUp() override {
        // Clears every compatible attachment first, so the counts rest on the three flags set
        // below and not on what the asset held before. An entry may have no attachment, hence the
        // check.
        for (auto& entry : Warden().AttachmentCompatibilities())
            if (entry.AttachmentData) Warden().SetAttachmentAsNew(entry.AttachmentData.Get(), false);
        // Two muzzles and one weapon skin are new. That makes 1 for the suppressor's cell, 2 for
        // the muzzle tab and 2, not 3, for the weapon cell, which leaves skins out.
        Warden().SetAttachmentAsNew(&Attachment("Muzzle_Suppressor"), true);
        Warden().SetAttachmentAsNew(&Attachment("Muzzle_Compensator"), true);
        Warden().SetAttachmentAsNew(&Attachment("WeaponSkin_Urban"), true);

        engine::SceneObject& cellObject = Make("Cell");
        // The object is off while its references are filled, so whatever runs when it is switched
        // on finds the button, the cell and the widget in place.
        cellObject.SetActive(false);
        cell = cellObject.AddComponent<Dorvane::AttachmentSelectionItem>();
        cell->Button.Reset(cellObject.AddComponent<engine::Button>());
        cellBadge = cellObject.AddComponent<NotificaitonBadgeAB>();
        cellBadge->m_AttachmentSelectionItem.Reset(cell);
        cellBadge->m_NotificationBadgeUI.Reset(&MakeWidget(cellObject));
        cellObject.SetActive(true);
        // The data arrives after the object is switched on, so the badge has to learn of it from
        // the cell and cannot count at enable time.
        cell->Initialize(&Warden(), &Attachment("Muzzle_Suppressor"));

        engine::SceneObject& tabObject = Make("Muzzle Tab");
        tabObject.SetActive(false);
        tab = tabObject.AddComponent<Dorvane::UI::AttachmentTabButton>();
        // Set before Initialize, as the type decides which attachments this tab stands for.
        tab->AttachmentType = AttachmentType::Muzzle;
        tabBadge = tabObject.AddComponent<NotificationBadgeATB>();
        tabBadge->m_AttachmentTabButton.Reset(tab);
        tabBadge->m_MNotificationBadgeUI.Reset(&MakeWidget(tabObject));
        tabObject.SetActive(true);
        tab->Initialize(&Warden());

        engine::SceneObject& weaponObject = Make("Weapon Cell");
        // This object stays on while it is wired. The group is built last, when the badge already
        // has its weapon cell and its widget.
        auto* weaponCell = weaponObject.AddComponent<Dorvane::WeaponSelectionItem>();
        weaponCell->WeaponData.Reset(&Warden());
        weaponBadge = weaponObject.AddComponent<NotificationBadgeWeapon>();
        weaponBadge->m_WeaponSelectionItem.Reset(weaponCell);
        weaponBadge->m_NotificationBadgeUI.Reset(&MakeWidget(weaponObject));
        group = &Group(*weaponBadge);
    }
    // Plain pointers to components that live on the scene objects; they are valid once SetUp has
    // run.
    Dorvane::AttachmentSelectionItem* cell = nullptr;
    NotificaitonBadgeAB* cellBadge = nullptr;
    Dorvane::UI::AttachmentTabButton* tab = nullptr;
    NotificationBadgeATB* tabBadge = nullptr;
    NotificationBadgeWeapon* weaponBadge = nullptr;
    NotificationGroupBadge* group = nullptr;
};

TEST_F(AttachmentBadges, CountsSkipWeaponSkinsOnTheWeaponCellAndATapClearsItsItemOnce) {
    EXPECT_EQ(cellBadge->NumberOfNotification(), 1);
    EXPECT_EQ(tabBadge->NumberOfNotification(), 2);
    EXPECT_EQ(weaponBadge->NumberOfNotification(), 2) << "the weapon skin is not counted on the weapon cell";
    EXPECT_EQ(group->NumberOfNotification(), 2);

    // One press clears the flag in the weapon data, and no badge is refreshed by hand. The cell
    // goes from 1 to 0, while the tab, the weapon and the group each go from 2 to 1, with the
    // compensator left.
    cell->Button->Press();
    EXPECT_FALSE(Warden().IsAttachmentNewUnlocked(&Attachment("Muzzle_Suppressor")));
    EXPECT_EQ(cellBadge->NumberOfNotification(), 0);
    EXPECT_FALSE(Shown(*cellBadge->m_NotificationBadgeUI));
    EXPECT_EQ(tabBadge->NumberOfNotification(), 1);
    EXPECT_EQ(weaponBadge->NumberOfNotification(), 1);
    EXPECT_EQ(group->NumberOfNotification(), 1);
    EXPECT_EQ(group->m_NotificationBadgeUI->m_CountText->GetText(), "1");

    // The suppressor is no longer new, so the recount still finds the compensator. A badge that
    // took one off per tap would show 0 here.
    cell->Button->Press();
    EXPECT_EQ(tabBadge->NumberOfNotification(), 1) << "a second tap clears nothing more";
}

TEST_F(AttachmentBadges, AWeaponThatTakesNoAttachmentShowsNoBadge) {
    // The field is written directly, which tells no badge, so the weapon badge is asked to
    // recount. The group is not asked: its 0 must come from the badge's own update.
    Warden().m_AvailableAttachmentType = Dorvane::Data::AvailableAttachmentType::None;
    weaponBadge->Refresh();
    EXPECT_EQ(weaponBadge->NumberOfNotification(), 0);
    EXPECT_FALSE(Shown(*weaponBadge->m_NotificationBadgeUI));
    EXPECT_EQ(group->NumberOfNotification(), 0);
}

TEST_F(AttachmentBadges, EnableAndDisableCyclesNeverPileUpHandlers) {
    // The objects were switched on once in SetUp. If every enable left a handler behind, three
    // more cycles would bring each count below to 4.
    for (int i = 0; i < 3; ++i) {
        cell->GetObject().SetActive(false);
        cell->GetObject().SetActive(true);
        tab->GetObject().SetActive(false);
        tab->GetObject().SetActive(true);
    }
    EXPECT_EQ(cell->Button->OnClick.ListenerCount(), 1u);
    EXPECT_EQ(cell->OnInitialize.Count(), 1u);
    EXPECT_EQ(tab->OnInitialize.Count(), 1u);
    // Cycles before the host has any data must not stack handlers either.
    engine::SceneObject& bare = Make("Bare Cell");
    // This cell never gets Initialize, so its badge is enabled and disabled while there is nothing
    // to count.
    auto* bareCell = bare.AddComponent<Dorvane::AttachmentSelectionItem>();
    bareCell->Button.Reset(bare.AddComponent<engine::Button>());
    auto* badge = bare.AddComponent<NotificaitonBadgeAB>();
    badge->m_AttachmentSelectionItem.Reset(bareCell);
    for (int i = 0; i < 3; ++i) {
        bare.SetActive(false);
        bare.SetActive(true);
    }
    // The upper bound of one allows for a badge that waits, subscribed, for the cell's data, and
    // for one that does not subscribe yet; three cycles must not add to either.
    EXPECT_FALSE(badge->IsInitialized());
    EXPECT_LE(bareCell->OnInitialize.Count(), 1u);
    EXPECT_LE(bareCell->Button->OnClick.ListenerCount(), 1u);
}

TEST_F(Badges, SkinBadgesFollowTheSkinsFlagsUpThroughAGroup) {
    // Clears the flags of four skins from three characters, so the two set next are the only ones
    // counted.
    for (const char* name : {"Reyes_PatrolUniform", "Reyes_TacticalUniform", "Okafor_RiotUniform", "Vance_UndercoverUniform"})
        Skin(name).SetSkinAsNew(false);
    Skin("Reyes_TacticalUniform").SetSkinAsNew(true);
    Skin("Okafor_RiotUniform").SetSkinAsNew(true);

    // The all-characters badge is handed no data of its own, so these checks make sure the manager
    // is loaded and reachable through Instance before the badge is made.
    ASSERT_NE(h->Assets().Get<Dorvane::Characters::PlayerManager>("PlayerManager"), nullptr);
    ASSERT_NE(Dorvane::Characters::PlayerManager::Instance, nullptr);
    auto* all = Make("Characters Tab").AddComponent<NotificationBadgeCharacters>();
    NotificationGroupBadge& group = Group(*all);
    EXPECT_EQ(all->NumberOfNotification(), 2);
    EXPECT_EQ(group.NumberOfNotification(), 2);

    engine::SceneObject& cellObject = Make("Skin Cell");
    auto* cell = cellObject.AddComponent<Dorvane::UI::SkinSelectionItem>();
    cell->Button.Reset(cellObject.AddComponent<engine::Button>());
    auto* cellBadge = cellObject.AddComponent<NotificationBadgeSkinButton>();
    cellBadge->m_SkinSelectionItem.Reset(cell);
    cellBadge->m_NotificationBadgeUI.Reset(&MakeWidget(cellObject));
    // The references were filled while the object was on, so it is switched off and on again to
    // run its enable step with them in place.
    cellObject.SetActive(false);
    cellObject.SetActive(true);
    cell->Initialize(&Character("Officer_Reyes"), &Skin("Reyes_TacticalUniform"));
    EXPECT_EQ(cellBadge->NumberOfNotification(), 1);

    // The tap clears the skin's flag, and badges that know nothing of this cell must follow: the
    // all-characters badge drops from 2 to 1, with Okafor's skin left.
    cell->Button->Press();
    EXPECT_FALSE(Skin("Reyes_TacticalUniform").IsNew());
    EXPECT_EQ(cellBadge->NumberOfNotification(), 0);
    EXPECT_EQ(all->NumberOfNotification(), 1);
    EXPECT_EQ(group.NumberOfNotification(), 1) << "the all-characters badge tells its group";

    // The other direction: a skin that becomes new while the badges are live raises the group from
    // 1 to 2.
    Skin("Vance_UndercoverUniform").SetSkinAsNew(true);
    EXPECT_EQ(group.NumberOfNotification(), 2);
}

}  // namespace
