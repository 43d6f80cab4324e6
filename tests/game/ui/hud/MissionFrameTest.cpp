// The mission frame: the start panel's labels and challenge lines, its one start, the level label and
// restart button around the mission, the HUD set switched as one, the strike-through and the overlay
// camera.
#include "HudTestSupport.h"

#include "engine/camera/Camera.h"
#include "engine/device/RecordingAnalytics.h"
#include "game/ui/hud/CanvasSpawner.h"
#include "game/ui/hud/ChallengeList.h"
#include "game/ui/hud/MissionPanels.h"
#include "game/ui/hud/MissionStartUI.h"
#include "game/ui/hud/PlayerUICollection.h"
#include "game/ui/hud/TextStrikeThroughHelper.h"
#include "game/ui/hud/UICameraOverlay.h"

namespace hud_test {
namespace {

using Dorvane::ChallengeGroupUI;
using Dorvane::ChallengeItem;
using Dorvane::MissionStartUI;

// Drives hand-built HUD panels through a simulated mission and checks what the player would see
// and hear. A test sets up the mission, builds and wires its panels, calls Begin and then steps
// time, because the panels show and react over several frames. The start panel helper leaves its
// lines, challenge group and button in the fixture, so a test can press the button or read a line
// without searching the scene. The mission, click, sound and start counters come from HudWorld and
// are shared in the same way.
class MissionFrame : public HudWorld {
protected:
    // The flag is static and one test below clears it. A new fixture is constructed for each test,
    // so setting it here keeps that change from leaking into the next one.
    MissionFrame() { MissionStartUI::HoldsMissionStart = true; }

    struct Line {
        ChallengeItem* item;
        engine::Image* open;
        engine::Image* done;
        engine::Text* text;
    };

    // The start panel with `lines` challenge lines.
    MissionStartUI& StartPanel(int lineCount = 3) {
        // The references a scene would supply are filled in by hand here, so this has to run
        // before Begin.
        MissionStartUI& panel = Panel<MissionStartUI>("Mission Start");
        engine::SceneObject& object = *Content(panel);
        engine::SceneObject& label = Make("Label", &object);
        panel.m_MissionLabel.Reset(label.AddComponent<engine::CanvasGroup>());
        panel.m_MissionNumberLabel.Reset(&MakeText("Number", &label));
        panel.m_MissionName.Reset(&MakeText("Name", &label));
        engine::SceneObject& list = Make("Challenges", &object);
        group = list.AddComponent<ChallengeGroupUI>();
        for (int i = 0; i < lineCount; ++i) {
            engine::SceneObject& row = Make("Line " + std::to_string(i + 1), &list);
            Line line{row.AddComponent<ChallengeItem>(), &MakeImage("Open", &row), &MakeImage("Done", &row), &MakeText("Text", &row)};
            // The completed star starts switched off, so a test that finds it active knows that
            // the line itself turned it on.
            line.done->GetObject().SetActive(false);
            line.item->m_StarNormal.Reset(line.open);
            line.item->m_StarComplete.Reset(line.done);
            line.item->m_ChallengeDetails.Reset(line.text);
            // The colour and the sound name are markers: tests compare the text colour with
            // kDoneColour and count plays of "Progress".
            line.item->m_CompletedTextColor = kDoneColour;
            line.item->m_ChallengeCompleteSfx = "Progress";
            group->m_ChallengeItems.emplace_back(line.item);
            // Lines are appended and never cleared here. A test that builds a second panel must
            // empty the vector first, or its indexes would still reach the old rows.
            this->lines.push_back(line);
        }
        panel.m_ChallengesPanel.Reset(group);
        button = &MakeButton("Start", &object);
        panel.m_MissionStartButton.Reset(button);
        return panel;
    }

    static constexpr engine::Color kDoneColour{0.5f, 0.5f, 0.5f, 1.0f};
    ChallengeGroupUI* group = nullptr;
    std::vector<Line> lines;
    engine::Button* button = nullptr;
};

TEST_F(MissionFrame, TheStartPanelNamesTheMissionAndStrikesThroughTheChallengesDoneBefore) {
    // With five missions in the first world, mission 7 is the second world's second, so both
    // numbers expect the name "World 2" while the label keeps counting across worlds.
    for (int number : {7, 12}) {
        SCOPED_TRACE("mission " + std::to_string(number));
        // Mission 12 is the second world's seventh.
        lines.clear();
        // The previous pass destroyed this object, so the pointer is dropped before another panel
        // is built.
        ui = nullptr;
        // The mission is given as a zero-based index, so mission 7 is index 6. The assertion after
        // it confirms the conversion.
        Mission({5, 10}, number - 1);
        ASSERT_EQ(levels->CurrentLevelNumber(), number);
        // Only the challenge at index 1 is saved as done, and it is saved before the panel starts.
        // The loop below therefore expects i == 1 to be struck through and the other lines to be
        // open.
        engine::PlayerPrefs::SetInt(Dorvane::Objectives::ObjectiveManager::ObjectiveSaveKey(number - 1, 1), 1);
        MissionStartUI& panel = StartPanel();
        Begin();
        // Long enough for the showing to finish, so that the alpha and the scales below have
        // reached their final value of 1.
        h->StepSeconds(1.5);
        EXPECT_EQ(panel.m_MissionNumberLabel->GetText(), "MISSION " + std::to_string(number));
        EXPECT_EQ(panel.m_MissionName->GetText(), "World 2");
        EXPECT_FLOAT_EQ(panel.m_MissionLabel->Alpha(), 1.0f);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            const bool done = i == 1;
            EXPECT_EQ(lines[i].text->Strikethrough(), done);
            EXPECT_EQ(lines[i].text->GetColor() == kDoneColour, done);
            EXPECT_EQ(lines[i].done->GetObject().ActiveSelf(), done);
            EXPECT_EQ(lines[i].open->GetObject().ActiveSelf(), !done);
            EXPECT_EQ(lines[i].item->Completed(), done);
            EXPECT_FALSE(lines[i].text->GetText().empty());
        }
        EXPECT_FLOAT_EQ(group->GetTransform().LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
        // The old mission and panel are destroyed and one frame is stepped, so nothing of mission
        // 7 is left when mission 12 is built.
        h->GetWorld().Destroy(*root);
        h->GetWorld().Destroy(*ui);
        h->Step();
    }
}

TEST_F(MissionFrame, TheStartButtonWaitsForThePanelAndStartsTheMissionOnce) {
    Mission({10}, 0);
    StartPanel();
    Begin();
    h->Step();
    // Before the panel's showing has finished the button has no handler.
    button->Press();
    EXPECT_EQ(Clicks(), 0);
    h->StepSeconds(2.0);
    EXPECT_EQ(starts, 0) << "the panel holds the mission's automatic start";
    // Two presses in a row must count as one: one click sound here, and a single start once the
    // panel has played out.
    button->Press();
    button->Press();
    EXPECT_EQ(Clicks(), 1);
    h->StepSeconds(1.0);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(level->IsMissionStarted());
    EXPECT_FALSE(group->GetObject().ActiveSelf()) << "the challenges play out";
    EXPECT_FLOAT_EQ(button->GetComponent<engine::RectTransform>()->AnchorMin().y, 0.0f);
}

TEST_F(MissionFrame, WithoutTheHoldTheMissionStartsByItselfAndTheButtonDoesNotStartItAgain) {
    // Cleared before Begin, so the panel never holds the mission: the first start comes without a
    // press, and the later press must leave the count at 1.
    MissionStartUI::HoldsMissionStart = false;
    Mission({10}, 0);
    StartPanel();
    Begin();
    h->StepSeconds(1.0);
    EXPECT_EQ(starts, 1);
    button->Press();
    h->StepSeconds(1.0);
    EXPECT_EQ(starts, 1);
}

TEST_F(MissionFrame, TheLevelLabelAndRestartButtonFollowTheMission) {
    h->Assets().Instantiate("AnalyticsController");
    // Index 6 with five missions in the first world is mission 7. The mission has not started by
    // itself after half a second here; the test starts it by hand to see both panels appear.
    Mission({5, 10}, 6, false);
    auto& label = Panel<Dorvane::UI::LevelNumberUI>("Level Number");
    label.m_LevelNumberText.Reset(&MakeText("Text", Content(label)));
    auto& restart = Panel<Dorvane::Prefabs::UI::LevelRestartUI>("Restart");
    engine::Button& restartButton = MakeButton("Button", Content(restart));
    restart.m_RestartButton.Reset(&restartButton);
    Begin();
    h->StepSeconds(0.5);
    // The text is already set while the label is still hidden, so it is right from the first
    // visible frame.
    EXPECT_EQ(label.m_LevelNumberText->GetText(), "MISSION 7");
    EXPECT_FALSE(label.IsVisible());
    EXPECT_FALSE(restart.IsVisible());
    level->StartMission();
    h->StepSeconds(0.5);
    EXPECT_TRUE(label.IsVisible());
    EXPECT_TRUE(restart.IsVisible());
    // Emptied just before the press, so comparing the whole list below proves that the press sent
    // exactly one design event.
    h->Services().designAnalytics->Clear();
    restartButton.Press();
    EXPECT_EQ(Clicks(), 1);
    std::vector<std::string> ids;
    for (const auto& event : h->Services().designAnalytics->DesignEvents()) ids.push_back(event.eventId);
    EXPECT_EQ(ids, std::vector<std::string>{"UnfinishedRestarted:Level_7:Room_0"});
    level->MissionComplete();
    h->StepSeconds(0.5);
    EXPECT_FALSE(restart.IsVisible());
}

TEST_F(MissionFrame, TheHudSetHidesOnItsFirstFrameAndSwitchesAsOne) {
    Mission({10}, 0, false);
    ui = &Make("Player HUD");
    // Kept inactive while it is built, so no component wakes before the prefab key and the object
    // list are filled in.
    ui->SetActive(false);
    auto* spawner = ui->AddComponent<Tessaly::Brackwell::Interface::CanvasSpawner>();
    spawner->canvasPrefab.key = "PlayerDamageOverlay";
    engine::SceneObject& holder = Make("Collection", ui);
    auto* collection = holder.AddComponent<Dorvane::UI::PlayerUICollection>();
    engine::SceneObject& a = Make("Shoot", ui);
    engine::SceneObject& b = Make("Reload", ui);
    // One listed object starts off. ShowAll must turn it on anyway, which shows that the set
    // imposes a state and does not restore an earlier one.
    b.SetActive(false);
    collection->m_UiGameObjects = {engine::Ref<engine::SceneObject>(&a), engine::Ref<engine::SceneObject>(&b)};
    Begin();
    ASSERT_NE(spawner->PlayerCanvas(), nullptr);
    EXPECT_EQ(spawner->PlayerCanvas()->Parent(), nullptr) << "the canvas is not parented to the player";
    h->Step();
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(spawner->PlayerCanvas()->ActiveSelf());
    level->StartMission();
    // No frame is stepped after StartMission: the switch happens within the call.
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_TRUE(spawner->PlayerCanvas()->ActiveSelf());
    collection->HideAll();
    // One object is turned on alone to leave the set in a mixed state, from which ShowAll must
    // still bring everything to the same state.
    a.SetActive(true);
    collection->ShowAll();
    EXPECT_TRUE(a.ActiveSelf() && b.ActiveSelf() && spawner->PlayerCanvas()->ActiveSelf());
    // A missing canvas is skipped; the listed objects still switch.
    h->GetWorld().DestroyImmediate(*spawner->PlayerCanvas());
    collection->HideAll();
    EXPECT_FALSE(a.ActiveSelf() || b.ActiveSelf());
}

TEST(StrikeThrough, TheStrikeGrowsFromTheLeftRoundingHalvesToEven) {
    // Positions count characters and not bytes: "Ä" takes two bytes in UTF-8, yet position 1
    // closes the tag after the whole letter. Position 0 gives an empty tag pair, and position 4 of
    // "ABCD" strikes all of it.
    const struct {
        std::string text;
        int position;
        std::string shown;
    } cases[] = {{"ABCD", 0, "<s></s>ABCD"}, {"ABCD", 2, "<s>AB</s>CD"}, {"ABCD", 4, "<s>ABCD</s>"}, {"ÄBC", 1, "<s>Ä</s>BC"}};
    for (const auto& c : cases) EXPECT_EQ(Dorvane::TextStrikeThroughHelper::StruckThrough(c.text, c.position), c.shown) << c.text;
    // In the default rounding mode nearbyint takes a half to the even neighbour, so 2.5 and 1.5
    // both give 2, where std::round would give 3 for the first.
    EXPECT_EQ(static_cast<int>(std::nearbyint(2.5f)), 2);
    EXPECT_EQ(static_cast<int>(std::nearbyint(1.5f)), 2);
    EXPECT_EQ(Dorvane::TextStrikeThroughHelper::CharacterCount("ÄBC"), 3);
}

TEST_F(MissionFrame, AChallengeCompletedWithAnimationStrikesPlaysAndTurnsItsStar) {
    Mission({10}, 0, false);
    StartPanel();
    Begin();
    h->StepSeconds(1.5);
    // Sounds from the panel's showing are dropped, so the counts below belong to the completion
    // alone.
    sounds.Clear();
    const auto missing = Dorvane::Objectives::ChallengeItemData{};
    EXPECT_FALSE(group->CompleteChallenge(missing, true).has_value()) << "a record no line shows";
    // The line is found through its challenge record, so the third record drives the third line.
    // The returned sequence needs no further call; stepping time plays it.
    auto sequence = group->CompleteChallenge(group->Data()[2], true);
    ASSERT_TRUE(sequence.has_value());
    // At 0.1 s the star is already active but the sound has not played. By 0.7 s the text is fully
    // struck, the sound has played once and the star is back at scale 1.
    h->StepSeconds(0.1);
    EXPECT_TRUE(lines[2].done->GetObject().ActiveSelf());
    EXPECT_EQ(sounds.Count("Progress"), 0);
    h->StepSeconds(0.6);
    EXPECT_EQ(lines[2].text->GetText(), "<s>" + group->Data()[2].m_Text + "</s>");
    EXPECT_EQ(sounds.Count("Progress"), 1);
    EXPECT_FALSE(lines[2].open->GetObject().ActiveSelf());
    EXPECT_TRUE(lines[2].text->GetColor() == kDoneColour);
    EXPECT_FLOAT_EQ(lines[2].done->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(lines[0].item->Completed());
}

TEST_F(MissionFrame, LinesAndChallengesOfDifferentCountsShowWhatBothHave) {
    // Two lines leave the third challenge without a row, and both rows stay on. Four lines leave
    // the last row without a challenge, so i < 3 expects it off. The group keeps all three records
    // either way.
    for (int count : {2, 4}) {
        SCOPED_TRACE(std::to_string(count) + " lines for 3 challenges");
        lines.clear();
        ui = nullptr;
        Mission({10}, 0, false);
        StartPanel(count);
        Begin();
        h->StepSeconds(1.5);
        for (int i = 0; i < count; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)].item->GetObject().ActiveSelf(), i < 3) << i;
        EXPECT_EQ(group->Data().size(), 3u);
        h->GetWorld().Destroy(*root);
        h->GetWorld().Destroy(*ui);
        h->Step();
    }
}

TEST_F(MissionFrame, ASecondOverlayCameraRemovesItselfAndTheStackHoldsTheFirstOnce) {
    engine::SceneObject& main = Make("Main Camera");
    main.SetTag(engine::Camera::kMainCameraTag);
    auto* mainCamera = main.AddComponent<engine::Camera>();
    auto make = [&](const std::string& name) {
        engine::SceneObject& object = Make(name);
        // The object is inactive until it has its camera, so the overlay finds it when activation
        // wakes the component.
        object.SetActive(false);
        object.AddComponent<engine::Camera>();
        auto* overlay = object.AddComponent<Dorvane::UI::UICameraOverlay>();
        object.SetActive(true);
        return overlay;
    };
    auto* first = make("UI Camera");
    auto* second = make("UI Camera 2");
    // The second overlay asks for its own removal as soon as it is activated, before any frame
    // runs; the step after this carries the removal out.
    EXPECT_TRUE(second->GetObject().DestroyRequested());
    h->Step();
    EXPECT_EQ(h->GetWorld().FindObjectsOfType<Dorvane::UI::UICameraOverlay>(true).size(), 1u);
    EXPECT_EQ(Dorvane::UI::UICameraOverlay::Instance(), first);
    ASSERT_EQ(mainCamera->Stack().size(), 1u);
    EXPECT_EQ(mainCamera->Stack()[0], first->UICamera());
    engine::SceneObject& screen = Make("Screen");
    auto* canvas = screen.AddComponent<engine::Canvas>();
    Dorvane::UI::UICameraOverlay::AddUICameraToCanvas(*canvas);
    EXPECT_EQ(canvas->GetRenderMode(), engine::RenderMode::ScreenSpaceCamera);
    // The canvas refers to the camera's scene object, not to the camera component, hence the
    // comparison with GetObject.
    EXPECT_EQ(canvas->WorldCamera(), &first->GetObject());
}

}  // namespace
}  // namespace hud_test
