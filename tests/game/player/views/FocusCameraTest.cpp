// The focus shot in a shipped mission with the shipped player: the flight out, the hold and the flight
// back with its events once each; the input block and the display as the shot found them (or as the game
// set them meanwhile); a shot at the scene's start that keeps the display hidden until the camera is back.
#include "engine/assets/AssetSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "framework/GameEvent.h"
#include "game/GameModule.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/ThirdPersonBehaviour.h"
#include "game/player/kit/Bootstraper.h"
#include "game/player/views/FocusCameraController.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/WeaponInventory.h"
#include "game/ui/hud/PlayerUICollection.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::Characters::Player;
using Dorvane::Characters::Behaviours::Player::PlayerInputListener;
using Dorvane::Utilities::FocusCameraController;

// Plays focus shots in Mission_01 and compares the camera, the input block and the display before,
// during and after each one. Each test calls Load first, which steps the scene, finds the player's
// parts, adds a controller to a new rig and wires it to two events owned by the fixture. Handlers
// on those events count arrivals and completions, and the tests run frames until a count rises.
// The last test swaps in a second controller that starts by itself but reports through the same
// completion event.
class FocusCamera : public ::testing::Test {
protected:
    FocusCamera() {
        Dorvane::RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        // The results of these three calls are dropped: what matters is that the assets have been
        // fetched before a scene is loaded.
        h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        h.Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
        h.Assets().Get<Dorvane::Characters::PlayerManager>("PlayerManager");
    }

    // Separate from the constructor because gtest's ASSERT macros return from the function they
    // are in, which they cannot do in a constructor.
    void Load() {
        h.LoadScene("Mission_01");
        player = Player::Instance();
        ASSERT_NE(player, nullptr);
        // Set between loading the scene and its first frame, since the flag concerns what the view
        // does at its start.
        if (auto* view = Dorvane::Characters::Behaviours::Player::ThirdPersonBehaviour::Instance) view->m_SkipPosingAtStart = true;
        h.Step(3);
        input = player->GetComponent<PlayerInputListener>();
        display = player->GetObject().GetComponentInChildren<Dorvane::UI::PlayerUICollection>(true);
        main = Dorvane::Controllers::CameraController::Instance()->GetCamera();
        ASSERT_TRUE(input && display && main);
        engine::SceneObject* rig = h.Assets().Instantiate("FocusCamera");
        ASSERT_NE(rig, nullptr);
        focus = rig->AddComponent<FocusCameraController>();
        reached.Reset(&reachedEvent);
        complete.Reset(&completeEvent);
        // The empty reference in front is deliberate: the controller has to pass over it and still
        // raise the event behind it.
        focus->m_OnReachedEvents = {engine::Ref<KorvaKit::Events::GameEvent<>>(), reached};
        focus->m_OnCompleteEvents = {complete};
        reachedWatch = reachedEvent.Event.Subscribe([this] {
            ++reachedCount;
            reachedAt = h.GetTime().TimeSinceStart();
        });
        completeWatch = completeEvent.Event.Subscribe([this] {
            ++completeCount;
            // Asked through Instance rather than focus, because the last test replaces the
            // controller and hands this same event to the new one.
            EXPECT_TRUE(FocusCameraController::Instance->IsFocusing()) << "the events come before the view is handed back";
        });
        viewpoint = &h.GetWorld().CreateObject("Viewpoint");
        // The offset puts the viewpoint about 12.3 units from the main camera, so a distance under
        // 1e-3 can only mean that the flight has arrived.
        viewpoint->GetTransform().SetPositionAndRotation(main->GetTransform().Position() + engine::Vec3(6.0f, 4.0f, 10.0f),
                                                         engine::math::Euler({30.0f, -40.0f, 0.0f}));
        // Gives the controller added above a frame to start before a test calls on it.
        h.Step();
    }
    // True only when the list has entries and each one that is set is switched on. One hidden
    // entry is enough for false, and so is an empty list, so a display with nothing in it cannot
    // pass for visible.
    bool DisplayVisible() const {
        for (const auto& object : display->m_UiGameObjects)
            if (object && !object->ActiveSelf()) return false;
        return !display->m_UiGameObjects.empty();
    }

    engine::testing::Harness h;
    Player* player = nullptr;
    PlayerInputListener* input = nullptr;
    Dorvane::UI::PlayerUICollection* display = nullptr;
    engine::Camera* main = nullptr;
    FocusCameraController* focus = nullptr;
    engine::SceneObject* viewpoint = nullptr;
    KorvaKit::Events::GameEvent<> reachedEvent, completeEvent;
    engine::Ref<KorvaKit::Events::GameEvent<>> reached, complete;
    // Declared after the events, so destroyed before them: members go in reverse order, and the
    // watches let go while their events still exist.
    engine::Subscription reachedWatch, completeWatch;
    int reachedCount = 0, completeCount = 0;
    double reachedAt = -1.0;
};

TEST_F(FocusCamera, TheShotFliesOutHoldsAndFliesBackRaisingEachEventOnce) {
    Load();
    // The shot starts from a display that is up and input that is free, so finding both that way
    // at the end means the shot gave them back.
    display->ShowAll();
    input->SetInputBlocked(false);
    const engine::Vec3 eye = main->GetTransform().Position();
    const double start = h.GetTime().TimeSinceStart();
    // The times are the flight out, the hold and the flight back: 1.0 + 0.5 + 0.8 gives the 2.3 s
    // checked at completion.
    FocusCameraController::Focus(viewpoint->GetTransform(), 1.0f, 0.5f, 0.8f);

    // No frame runs between the call and these checks: Focus takes over the view, the input and
    // the display before it returns.
    EXPECT_TRUE(focus->IsFocusing());
    EXPECT_FALSE(main->GetObject().ActiveSelf());
    ASSERT_NE(focus->FocusCamera(), nullptr);
    EXPECT_TRUE(focus->FocusCamera()->GetObject().ActiveSelf());
    EXPECT_EQ(engine::Camera::Main(h.GetWorld()), focus->FocusCamera());
    EXPECT_FLOAT_EQ(focus->FocusCamera()->FieldOfView(), main->FieldOfView());
    EXPECT_LT(glm::length(focus->GetTransform().Position() - eye), 1e-3f) << "it leaves from the player's eye";
    EXPECT_TRUE(input->InputBlocked());
    EXPECT_FALSE(DisplayVisible());

    ASSERT_TRUE(h.RunUntil([&] { return reachedCount > 0; }, 120));
    EXPECT_NEAR(reachedAt - start, 1.0, 2.0 / 60.0);
    EXPECT_LT(glm::length(focus->GetTransform().Position() - viewpoint->GetTransform().Position()), 1e-3f);
    EXPECT_GT(glm::dot(focus->GetTransform().Rotation(), viewpoint->GetTransform().Rotation()) * 1.0f, 0.0f);
    EXPECT_EQ(completeCount, 0);
    // 0.4 s stays within the 0.5 s hold, so the camera must not have left yet.
    h.StepSeconds(0.4);
    EXPECT_LT(glm::length(focus->GetTransform().Position() - viewpoint->GetTransform().Position()), 1e-3f) << "held there";

    ASSERT_TRUE(h.RunUntil([&] { return completeCount > 0; }, 120));
    EXPECT_NEAR(h.GetTime().TimeSinceStart() - start, 2.3, 2.0 / 60.0);
    EXPECT_FALSE(focus->IsFocusing());
    EXPECT_TRUE(main->GetObject().ActiveSelf());
    EXPECT_FALSE(focus->FocusCamera()->GetObject().ActiveSelf());
    EXPECT_FALSE(input->InputBlocked());
    EXPECT_TRUE(DisplayVisible());
    // A further second of frames would show an event raised again after the shot is over.
    h.StepSeconds(1.0);
    EXPECT_EQ(reachedCount, 1);
    EXPECT_EQ(completeCount, 1);
}

TEST_F(FocusCamera, TheBlockAndTheDisplayEndAsTheShotFoundThemOrAsTheGameSetThemMeanwhile) {
    Load();
    struct Row {
        const char* name;
        bool blockedBefore, shownBefore;
        int changeMeanwhile;  // 0 none, 1 the game unblocks and shows, 2 the game blocks and hides
        bool blockedAfter, shownAfter;
    };
    const Row rows[] = {
        {"free look, display up", false, true, 0, false, true},
        {"during a run, display hidden", true, false, 0, true, false},
        {"a run that ends meanwhile", true, false, 1, false, true},
        {"a failure meanwhile", false, true, 2, true, false},
    };
    for (const Row& row : rows) {
        // Each row sets its own starting state, since the row before leaves the block and the
        // display as its case ended.
        input->SetInputBlocked(row.blockedBefore);
        if (row.shownBefore) display->ShowAll();
        else display->HideAll();
        // The count is shared by the rows; left at 1, it would end the wait below at once, with
        // this shot still running.
        completeCount = 0;
        FocusCameraController::Focus(viewpoint->GetTransform(), 0.3f, 0.2f, 0.3f);
        // With 0.3 s out and 0.2 s of hold, 0.4 s falls in the middle of the hold, between 0.3 and
        // 0.5.
        h.StepSeconds(0.4);
        EXPECT_TRUE(input->InputBlocked()) << row.name;
        EXPECT_FALSE(DisplayVisible()) << row.name;
        if (row.changeMeanwhile == 1) {
            input->SetInputBlocked(false);
            display->ShowAll();
        } else if (row.changeMeanwhile == 2) {
            input->SetInputBlocked(true);
            display->HideAll();
        }
        // What the game asks for during a shot is kept but not applied yet. In the third row it
        // unblocks and shows, both still read as blocked and hidden here, and the request takes
        // effect once the shot completes.
        EXPECT_TRUE(input->InputBlocked()) << row.name << ": still held";
        EXPECT_FALSE(DisplayVisible()) << row.name << ": still hidden";
        ASSERT_TRUE(h.RunUntil([&] { return completeCount > 0; }, 120)) << row.name;
        EXPECT_EQ(input->InputBlocked(), row.blockedAfter) << row.name;
        EXPECT_EQ(DisplayVisible(), row.shownAfter) << row.name;
        EXPECT_TRUE(main->GetObject().ActiveSelf()) << row.name;
    }
}

TEST_F(FocusCamera, AShotAtTheScenesStartKeepsTheDisplayHiddenUntilTheCameraIsBack) {
    Load();
    engine::SceneObject* rig = h.Assets().Instantiate("FocusCamera");
    // The first controller is switched off before the second is added, and Instance is then
    // expected to be the new one.
    focus->GetObject().SetActive(false);
    auto* start = rig->AddComponent<FocusCameraController>();
    ASSERT_EQ(FocusCameraController::Instance, start);
    // The settings go in after the component is added but before its first frame, when a shot that
    // activates on start needs them.
    start->m_ActivateOnStart = true;
    start->m_FocusTransform.Reset(viewpoint);
    start->m_Delay = 0.5f;
    start->m_InDuration = 0.5f;
    start->m_StayDuration = 0.5f;
    start->m_OutDuration = 0.5f;
    start->m_OnCompleteEvents = {complete};
    h.Step();
    EXPECT_FALSE(DisplayVisible()) << "hidden from the first frame";
    display->ShowAll();  // the mission starting meanwhile
    EXPECT_FALSE(DisplayVisible());
    // 0.6 s and the step before it pass the 0.5 s delay but not the 0.5 s flight after it, so the
    // shot is on its way out.
    h.StepSeconds(0.6);
    EXPECT_TRUE(start->IsFocusing()) << "after its delay";
    EXPECT_TRUE(input->InputBlocked());
    ASSERT_TRUE(h.RunUntil([&] { return completeCount > 0; }, 180));
    EXPECT_TRUE(DisplayVisible()) << "the mission's display once the camera is back";
    EXPECT_FALSE(start->IsFocusing());
}

}  // namespace
