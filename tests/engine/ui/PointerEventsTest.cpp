/*
 * Sends simulated pointers over overlapping boxes and checks which element is hit and which
 * handlers hear of it, in what order. The fixture adds two sibling boxes to the base scene's
 * canvas, each with an image to be hit and a recording component that appends to the fixture's log
 * through a file-level pointer. Most tests send pointer frames and then compare the whole log, so
 * a missing, extra or reordered event fails.
 */
#include "UiTestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Set by the fixture's constructor and cleared by its destructor. Probes use it without a null
// check, so they may get events only while a fixture is alive.
std::vector<std::string>* g_log = nullptr;

// Records every pointer event it gets as "Object.Event".
class Probe : public engine::Component,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerClickHandler,
              public engine::IPointerEnterHandler,
              public engine::IPointerExitHandler {
    DORVANE_OBJECT(Probe, engine::Component)
public:
    void OnPointerDown(engine::PointerEventData&) override { Note("Down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("Up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("Exit"); }

private:
    void Note(const char* what) { g_log->push_back(Name() + "." + what); }
};

class PointerEventsTest : public dorvane_test::UiTestScene {
public:
    PointerEventsTest() {
        g_log = &log;
        // Two overlapping boxes: Front is the later sibling, so it draws on top.
        back = &Element("Back", {0, 0}, {200, 200});
        back->GetObject().AddComponent<engine::Image>();
        back->GetObject().AddComponent<Probe>();
        front = &Element("Front", {50, 0}, {200, 200});
        frontImage = front->GetObject().AddComponent<engine::Image>();
        front->GetObject().AddComponent<Probe>();
    }
    ~PointerEventsTest() override { g_log = nullptr; }

    // Back spans x 300 to 500 and Front x 350 to 550, both y 200 to 400, so x 420 lies in both,
    // 320 only in Back and 540 only in Front. Choose these points again if a box moves.
    const Vec2 overlap{420, 300};
    const Vec2 backOnly{320, 300};
    const Vec2 frontOnly{540, 300};
    std::vector<std::string> log;
    engine::RectTransform* back = nullptr;
    engine::RectTransform* front = nullptr;
    engine::Image* frontImage = nullptr;
};

TEST_F(PointerEventsTest, RaycastListsHitsTopmostFirstAcrossSiblingsAndCanvases) {
    auto hits = ui->RaycastAll(overlap);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->Name(), "Front");
    EXPECT_EQ(hits[1].object->Name(), "Back");

    // Another canvas covers this one only while its sort order is higher.
    engine::SceneObject& top = world.CreateObject("TopCanvas");
    top.AddComponent<engine::RectTransform>();
    top.AddComponent<engine::Canvas>()->SetSortOrder(-1);
    // Low covers x 350 to 450 and y 250 to 350, so (400, 300) lies in Low, Front and Back at once
    // and the canvas order alone decides which comes first.
    auto& low = Element("Low", {0, 0}, {100, 100}, &top);
    low.GetObject().AddComponent<engine::Image>();
    EXPECT_EQ(ui->RaycastAll({400, 300}).front().object->Name(), "Front");
    top.GetComponent<engine::Canvas>()->SetSortOrder(5);
    EXPECT_EQ(ui->RaycastAll({400, 300}).front().object->Name(), "Low");
    EXPECT_TRUE(ui->RaycastAll({10, 10}).empty());
}

TEST_F(PointerEventsTest, PointerSkipsElementsThatDoNotTakeHits) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so each setup gets the
        // fixture as an argument.
        void (*setUp)(PointerEventsTest&);
    };
    const Case cases[] = {
        {"non-blocking canvas group",
         [](PointerEventsTest& t) { t.front->GetObject().AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false); }},
        {"group above a blocking one",
         [](PointerEventsTest& t) {
             // The canvas-wide group turns off hits for both boxes. Back's own group ignores its
             // parents and still blocks, so only Back can be hit.
             t.canvasObject->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
             t.back->GetObject().AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
         }},
        {"disabled graphic", [](PointerEventsTest& t) { t.frontImage->SetEnabled(false); }},
        {"inactive object", [](PointerEventsTest& t) { t.front->GetObject().SetActive(false); }},
        {"not a raycast target", [](PointerEventsTest& t) { t.frontImage->SetRaycastTarget(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerEventsTest& self = *this;
        c.setUp(self);
        log.clear();
        Tap(overlap);
        EXPECT_EQ(log, (std::vector<std::string>{"Back.Enter", "Back.Down", "Back.Up", "Back.Click", "Back.Exit"}));
        // undo for the next case
        for (auto* g : front->GetObject().GetComponents<engine::CanvasGroup>()) world.DestroyImmediate(*g);
        // The canvas group has to go along with Back's: left behind alone, it would keep Back from
        // taking hits in the next case.
        for (auto* g : canvasObject->GetComponents<engine::CanvasGroup>()) world.DestroyImmediate(*g);
        for (auto* g : back->GetObject().GetComponents<engine::CanvasGroup>()) world.DestroyImmediate(*g);
        frontImage->SetEnabled(true);
        frontImage->SetRaycastTarget(true);
        front->GetObject().SetActive(true);
    }
}

TEST_F(PointerEventsTest, ClickNeedsDownAndUpOnTheSameElement) {
    Pointer(frontOnly, true);
    // The pointer moves to Back while held. Hover changes at once, but the press stays with Front,
    // which gets the Up; Back saw no Down, so neither gets a Click.
    Pointer(backOnly, true);
    Pointer(backOnly, false);
    EXPECT_EQ(log, (std::vector<std::string>{"Front.Enter", "Front.Down", "Front.Exit", "Back.Enter", "Front.Up",
                                             "Back.Exit"}));
    log.clear();
    Pointer(frontOnly, true);
    // A move to x 543 stays inside Front, whose right edge is 550, so the release still clicks.
    // Without the hover flag the release also ends the hover, hence the Exit.
    Pointer(frontOnly + Vec2(3, 0), false);
    EXPECT_EQ(log, (std::vector<std::string>{"Front.Enter", "Front.Down", "Front.Up", "Front.Click", "Front.Exit"}));
}

TEST_F(PointerEventsTest, EventsBubbleToTheNearestHandlerAndRespectInteractable) {
    auto& buttonRect = Element("Button", {0, -200}, {160, 60});
    buttonRect.GetObject().AddComponent<engine::Image>();
    auto* button = buttonRect.GetObject().AddComponent<engine::Button>();
    auto& label = Element("Label", {0, 0}, {160, 60}, &buttonRect.GetObject());
    label.GetObject().AddComponent<engine::Text>()->SetText("Play");
    int clicks = 0;
    button->OnClick.AddListener([&clicks] { ++clicks; });

    const Vec2 onButton{400, 100};
    // The label fills the button and is its child, so it is hit first; the click reaches the
    // button by passing up from it.
    EXPECT_EQ(ui->RaycastTop(onButton).object->Name(), "Label");
    Tap(onButton);
    EXPECT_EQ(clicks, 1);

    // A non-interactable group still takes the hit but the button does not click.
    auto* group = buttonRect.GetObject().AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(ui->RaycastTop(onButton).interactable);
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);
    // The group is made interactable again first, so that only the button's own flag can stop this
    // click.
    button->SetInteractable(false);
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentSelectionState(), engine::SelectionState::Disabled);
}

TEST_F(PointerEventsTest, HoveringPointerEntersAndExitsAlongTheHierarchy) {
    // Child covers x 425 to 475 inside Front, so x 540 misses it and x 450 hits it. Moving onto it
    // gives Front no Exit, and leaving both runs the exits from the child outwards.
    auto& child = Element("Child", {0, 0}, {50, 50}, &front->GetObject());
    child.GetObject().AddComponent<engine::Image>();
    child.GetObject().AddComponent<Probe>();
    Pointer(frontOnly, false, 0, true);
    Pointer({450, 300}, false, 0, true);  // onto the child inside Front
    Pointer(backOnly, false, 0, true);    // Back is a sibling: leave both
    EXPECT_EQ(log, (std::vector<std::string>{"Front.Enter", "Child.Enter", "Child.Exit", "Front.Exit", "Back.Enter"}));
    EXPECT_TRUE(ui->IsPointerOverUI(0));
    Pointer({10, 10}, false, 0, true);
    EXPECT_FALSE(ui->IsPointerOverUI(0));
}

}  // namespace
