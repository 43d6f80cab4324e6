// Around the action controller: the on-screen scope toggle, the relay of the arms' animation events and
// the hooks on the arms' states.
#include "ActionFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"
#include "game/player/ScopeAimButton.h"
#include "game/player/kit/CharacterStateHooks.h"
#include "game/player/kit/GameServices.h"
#include "game/player/kit/Weapon.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Dorvane::ScopeAimButton;
using Dorvane::Data::WeaponClass;
using Tessaly::Brackwell::Character;
using Tessaly::Brackwell::PlaySoundCharacterBehaviour;
using Tessaly::Brackwell::Weapon;
using kit_test::ActionFixture;

// ---------------------------------------------------------------- the scope button

class ScopeButton : public ActionFixture {
protected:
    // Needs Spawn first, since it hands the fixture's inventory and character to the toggle and
    // both are null until then. The level controller and the room exist before the toggle wakes,
    // and the closing step gives it one frame before a test looks at it.
    ScopeAimButton& Hud() {
        level = h->GetWorld().CreateObject("LevelController").AddComponent<Dorvane::LevelController>();
        room = h->GetWorld().CreateObject("Room 1").AddComponent<Dorvane::Environment::Room>();
        engine::SceneObject& hud = h->GetWorld().CreateObject("ScopeAim");
        // Kept inactive until each reference below is set, so the toggle does not come alive with
        // null fields.
        hud.SetActive(false);
        auto* toggle = hud.AddComponent<ScopeAimButton>();
        engine::SceneObject& buttonObject = h->GetWorld().CreateObject("Button", &hud);
        buttonObject.AddComponent<engine::RectTransform>();
        button = buttonObject.AddComponent<engine::Button>();
        engine::SceneObject& selected = h->GetWorld().CreateObject("Selected", &buttonObject);
        selected.AddComponent<engine::RectTransform>();
        engine::SceneObject& unselected = h->GetWorld().CreateObject("Unselected", &buttonObject);
        unselected.AddComponent<engine::RectTransform>();
        toggle->m_PlayerInventory = inventory;
        toggle->m_Character = character;
        toggle->m_ScopeButton = button;
        toggle->m_SelectedImage = selected.AddComponent<engine::Image>();
        toggle->m_UnSelectedImage = unselected.AddComponent<engine::Image>();
        hud.SetActive(true);
        h->Step();
        return *toggle;
    }
    // Reads the button object's own flag, so it tells a hidden button apart from an inactive
    // parent.
    bool Shown() const { return button->GetObject().ActiveSelf(); }
    // The class must be one of those given to Spawn, because the index is looked up in the rig's
    // inventory. It waits until the switch is over, at most 600 frames, so callers see the new
    // weapon in hand and not a switch half done.
    void SwitchTo(WeaponClass weaponClass) {
        ASSERT_TRUE(character->EquipWeapon(inventory->GetIndexOf(Equipped(weaponClass))));
        ASSERT_TRUE(RunUntilClear([&] { return character->IsSwitchingWeapon(); }));
    }

    // Null until Hud() runs; the world's objects own all three.
    Dorvane::LevelController* level = nullptr;
    Dorvane::Environment::Room* room = nullptr;
    engine::Button* button = nullptr;
};

// Two conditions hide the button, and each is tested with the other out of the way: the rifle
// before any room, then the sniper once a room is reached.
TEST_F(ScopeButton, HiddenUntilTheFirstRoomAndForSnipersAndItsSelectionFollowsEveryWeapon) {
    Spawn({WeaponClass::Rifle, WeaponClass::Sniper});
    ScopeAimButton& toggle = Hud();
    EXPECT_FALSE(Shown()) << "before the first room";
    SwitchTo(WeaponClass::Sniper);
    EXPECT_FALSE(Shown());
    // The room is reached with the sniper already in hand, so the event itself must check the
    // weapon before it shows the button.
    level->RoomReached(*room);
    EXPECT_FALSE(Shown()) << "a sniper has no scope toggle";
    SwitchTo(WeaponClass::Rifle);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(toggle.m_SelectedImage->GetObject().ActiveSelf());
    EXPECT_TRUE(toggle.m_UnSelectedImage->GetObject().ActiveSelf());

    button->Press();
    EXPECT_TRUE(toggle.IsScopeSelected);
    EXPECT_TRUE(toggle.m_SelectedImage->GetObject().ActiveSelf());
    // Gun() looks up the equipped weapon on each call, so the same check after the round trip
    // through the sniper reads the rifle that was equipped again.
    EXPECT_TRUE(Gun().AimDownFire());
    SwitchTo(WeaponClass::Sniper);
    EXPECT_FALSE(Shown());
    SwitchTo(WeaponClass::Rifle);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(toggle.IsScopeSelected) << "the selection is kept for the scene";
    EXPECT_TRUE(Gun().AimDownFire());

    // The key is scripted for the next frame, so two steps cover the press and one more frame.
    // BindKeys is not called here: K works without the fixture's action map, and as the selection
    // was on, it turns it off.
    keys->KeyPress(Frame() + 1, engine::Key::K);
    h->Step(2);
    EXPECT_FALSE(toggle.IsScopeSelected) << "K clicks";
    EXPECT_FALSE(Gun().AimDownFire());
}

// The pop-up count belongs to the class and not to one button, so the zero expected below needs a
// process in which the hint has not played yet.
TEST_F(ScopeButton, AClickWhileScopingTogglesTheAimAndTheHintPlaysOncePerProcess) {
    Spawn({WeaponClass::Rifle});
    ScopeAimButton& toggle = Hud();
    level->RoomReached(*room);
    BindKeys();
    EXPECT_EQ(ScopeAimButton::PopUpCount(), 0);
    // F is bound to Fire and stays held, so the character is still scoping when the button is
    // clicked; a one-frame press would have ended by then.
    Down(engine::Key::F);
    h->Step(2);
    ASSERT_TRUE(character->IsScoping());
    EXPECT_EQ(ScopeAimButton::PopUpCount(), 1);
    EXPECT_FALSE(character->HasStartedAiming()) << "no aim-down without the selection";
    button->Press();
    EXPECT_TRUE(toggle.IsScopeSelected);
    EXPECT_TRUE(character->HasStartedAiming()) << "the click toggles the aim at once";

    // The hint punches the selected image 0.5 s later, and never again in this process.
    engine::Transform& image = toggle.m_SelectedImage->GetTransform();
    // 0.6 s is 0.1 s past the hint's delay, while the punch still holds the image away from its
    // resting scale of 1.
    h->StepSeconds(0.6);
    EXPECT_NE(image.LocalScale(), engine::Vec3(1.0f));
    Up(engine::Key::F);
    h->StepSeconds(3.0);
    EXPECT_EQ(ScopeAimButton::PopUpCount(), 1);
}

// ---------------------------------------------------------------- animation events and state hooks

class RecordingAudio final : public Tessaly::Brackwell::IAudioManagerService {
public:
    void PlayOneShot(const std::string& clip, const Tessaly::Brackwell::AudioSettings&) override { played.push_back(clip); }
    // Records the clip in the same list as an immediate play. The two lists match index for index
    // only while every sound comes through here.
    void PlayOneShotDelayed(const std::string& clip, const Tessaly::Brackwell::AudioSettings&, float delay) override {
        played.push_back(clip);
        delays.push_back(delay);
    }
    std::vector<std::string> played;
    std::vector<float> delays;
};

class StateHooks : public ActionFixture {
protected:
    // Swaps in a whole new service registry, which owns the recorder; the returned reference is
    // good for as long as that registry lives. Called after Spawn, it leaves the sounds of setting
    // up the rig out of the record.
    RecordingAudio& ListenToSounds() {
        using namespace Tessaly::Brackwell;
        auto registry = std::make_unique<ServiceLocator>();
        // The new registry starts empty, so the game mode service has to be registered again
        // beside the recorder.
        registry->Register<IGameModeService>(std::unique_ptr<IGameModeService>(new GameModeService(h->GetWorld())));
        auto recording = std::make_unique<RecordingAudio>();
        // Taken before the move below, which leaves the unique_ptr empty.
        RecordingAudio* raw = recording.get();
        registry->Register<IAudioManagerService>(std::unique_ptr<IAudioManagerService>(std::move(recording)));
        ServiceLocator::SetCurrent(std::move(registry));
        return *raw;
    }
};

TEST_F(StateHooks, TheSoundHookTakesTheWeaponsClipByTypeAndPlaysNothingWithoutAWeapon) {
    Character& ch = Spawn({WeaponClass::Sniper});
    RecordingAudio& audio = ListenToSounds();
    // A single entry makes the expected clip certain, however the hook picks from the list.
    ch.audioClipsMelee = {"knife_swing"};
    PlaySoundCharacterBehaviour hook;
    hook.delay = 0.2f;
    using Type = PlaySoundCharacterBehaviour::SoundType;
    Gun().audioClipBoltAction = "bolt_action";
    struct Case {
        Type type;
        std::string clip;
    };
    // No grenade clips are set on this character, so its row expects an empty name.
    for (const Case& c : {Case{Type::Holster, Gun().GetAudioClipHolster()}, Case{Type::Unholster, Gun().GetAudioClipUnholster()},
                          Case{Type::BoltAction, "bolt_action"}, Case{Type::FireEmpty, Gun().GetAudioClipFireEmpty()},
                          Case{Type::Melee, "knife_swing"}, Case{Type::GrenadeThrow, ""}}) {
        hook.soundType = c.type;
        EXPECT_EQ(hook.ChooseClip(ch), c.clip) << static_cast<int>(c.type);
    }
    hook.soundType = Type::Holster;
    // Called by hand with just the animator, so the hook has to find the character and the audio
    // service itself. Comparing both whole lists proves a single play, sent through the delayed
    // call with the hook's 0.2 s.
    hook.OnStateEnter(*animator, {}, 0);
    EXPECT_EQ(audio.played, std::vector<std::string>{Gun().GetAudioClipHolster()});
    EXPECT_EQ(audio.delays, std::vector<float>{0.2f});
    hook.soundType = Type::GrenadeThrow;
    hook.OnStateEnter(*animator, {}, 0);
    EXPECT_EQ(audio.played.size(), 1u) << "an empty clip list plays nothing";

    inventory->Equip(-1);
    // Clearing the weapon of each loaded entry leaves nothing in hand, whatever index the
    // inventory holds after Equip(-1).
    for (auto* data : inventory->LoadedWeapons()) data->Weapon = nullptr;
    hook.soundType = Type::Reload;
    EXPECT_EQ(hook.ChooseClip(ch), "");
    hook.OnStateEnter(*animator, {}, 0);
    EXPECT_EQ(audio.played.size(), 1u) << "no equipped weapon: no weapon sound";
}

TEST_F(StateHooks, TheArmsClipsPlayTheirHooksAndTheRelayForwardsTheirEvents) {
    Character& ch = Spawn({WeaponClass::Sniper});
    RecordingAudio& audio = ListenToSounds();
    Gun().audioClipBoltAction = "bolt_action";
    Gun().FillAmmunition(0);
    // Bolting must be set within this call, as no frame runs before the check. The three steps
    // after it let the arms enter the bolt state and run its hooks.
    ch.SetReadyToFire(true);  // a shot, then the bolt
    ASSERT_TRUE(ch.IsBolting());
    h->Step(3);
    // Searched for and not compared as a whole list, because the shot may add clips of its own.
    EXPECT_NE(std::find(audio.played.begin(), audio.played.end(), "bolt_action"), audio.played.end());
    const engine::AnimatorStateInfo own = Gun().GetAnimator()->GetCurrentStateInfo(0);
    EXPECT_TRUE(own.IsName("Bolt Action")) << "the bolt hook plays the weapon's own bolt";
    ASSERT_TRUE(RunUntilClear([&] { return ch.IsBolting(); }));

    // Events by name, with their integer argument.
    auto* relay = animator->GetObject().GetComponent<Tessaly::Brackwell::CharacterAnimationEventHandler>();
    Gun().FillAmmunition(0);
    // Zero fills the magazine and other amounts are added to it: total, then total - 3, and the
    // event's 2 brings it to total - 1. Starting below full leaves room for the event to show.
    Gun().FillAmmunition(-3);
    engine::AnimationEvent fill;
    fill.functionName = "OnAmmunitionFill";
    fill.intParameter = 2;
    relay->OnAnimationEvent(fill);
    EXPECT_EQ(Gun().GetAmmunitionCurrent(), Gun().GetAmmunitionTotal() - 1);
    ch.knife = &h->GetWorld().CreateObject("Knife");
    engine::AnimationEvent knife;
    knife.functionName = "OnSetActiveKnife";
    // The integer serves as a flag. Hiding comes first because a new object is active, so each of
    // the two events makes a visible change.
    knife.intParameter = 0;
    relay->OnAnimationEvent(knife);
    EXPECT_FALSE(ch.knife->ActiveSelf());
    knife.intParameter = 1;
    relay->OnAnimationEvent(knife);
    EXPECT_TRUE(ch.knife->ActiveSelf());
    // An event name the relay does not know must pass without harm; getting through the call is
    // the whole check.
    engine::AnimationEvent unknown;
    unknown.functionName = "OnSomethingElse";
    relay->OnAnimationEvent(unknown);
}

}  // namespace

// ---------------------------------------------------------------- the shipped rig

TEST_F(StateHooks, TheShippedRigSetsUpItsWeaponAndAnswersItsOwnActions) {
    // Spawn is not used, so the level's classes must be set before the rig is created and picks
    // its weapon. The fixture's character and animator stay null here, which rules out Gun().
    CurrentLevel().WeaponClasses = {WeaponClass::Pistol};
    engine::SceneObject& rig = h->Assets().InstantiateChecked("FirstPersonRig");
    // Added before any frame runs, so the rig has a movement when it first updates.
    rig.AddComponent<kit_test::FakeMovement>();
    auto* ch = rig.GetComponent<Character>();
    ASSERT_NE(ch, nullptr);
    ASSERT_TRUE(h->RunUntil([&] { return ch->EquippedWeapon() != nullptr; }, 30));
    EXPECT_EQ(ch->CharacterAnimator()->Controller()->m_Name, "KitArms_Pistol");
    EXPECT_EQ(ch->EquippedWeapon()->GetObject().Layer(), Tessaly::Brackwell::Inventory::kFirstPersonLayer);
    // BindKeys is not called, so I, H and Escape must come from the rig's own bindings. The
    // inspection is waited out before the holster key, so that one action does not block the next.
    keys->KeyPress(Frame() + 1, engine::Key::I);
    h->Step(3);
    EXPECT_TRUE(ch->IsInspecting());
    ASSERT_TRUE(RunUntilClear([&] { return ch->IsInspecting(); })) << "the inspect clip ends it";
    keys->KeyPress(Frame() + 1, engine::Key::H);
    h->Step(3);
    EXPECT_TRUE(ch->IsHolstered());
    keys->KeyPress(Frame() + 1, engine::Key::Escape);
    h->Step(3);
    EXPECT_FALSE(ch->IsCursorLocked());
}
