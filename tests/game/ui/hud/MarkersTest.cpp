// The markers and meters: the edge arrows as a table (edges, the bottom tenth, behind the camera) and
// their pool, the far-enemy icon's scale, the health bar with its trailing fill, the spotted meter on
// real time, the hostage timer (a timer of no length included) and the explosive pointer once per key.
#include "HudTestSupport.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Image.h"
#include "game/characters/ExplosionBehaviour.h"
#include "game/characters/Health.h"
#include "game/characters/RuntimeSets.h"
#include "game/flow/Room.h"
#include "game/ui/hud/Markers.h"

namespace hud_test {
namespace {

using Dorvane::UI::EnemyIndicatorUI;

// Arrow placement is checked first as a pure calculation, with no world or frames. The other tests
// build a marker from the HUD world's parts, mostly on an object that stays inactive until its
// references are set, and then either call its calculation directly or step the world. Where
// something moves, the curves are linear and the durations round, so the expected value at a given
// moment can be worked out by hand. The enemy list and the saved preferences are shared state that
// lies outside the markers themselves.
TEST(EdgeArrows, TargetsOffScreenGetAnArrowAtTheEdgeTowardThem) {
    // With a pad of 30 the arrows stay within 30 to 470 across and 30 to 970 up, measured from the
    // bottom left corner.
    const engine::Vec2 size{500.0f, 1000.0f}, pad{30.0f, 30.0f};
    const struct {
        const char* name;
        // The view runs from 0 to 1 on x and y; z is the depth, and a negative one lies behind the
        // camera, where the projection is mirrored. So x 0.3 with z -5 is really to the right and
        // gets its arrow at 470.
        engine::Vec3 viewport;
        bool offScreen;
        // For "straight right", x 1.5 is held at 500 - 30 = 470 and y is 0.5 * 1000 = 500. In the
        // bottom tenth, 0.05 * 1000 = 50 is already inside the pad and stays.
        engine::Vec2 position;
        // Degrees, with 0 pointing up, 90 left, -90 right and 180 down.
        float rotation;
    } cases[] = {
        {"in view", {0.5f, 0.5f, 10.0f}, false, {0, 0}, 0.0f},
        {"straight right", {1.5f, 0.5f, 10.0f}, true, {470.0f, 500.0f}, -90.0f},
        {"straight above", {0.5f, 1.5f, 10.0f}, true, {250.0f, 970.0f}, 0.0f},
        {"straight left", {-0.5f, 0.5f, 10.0f}, true, {30.0f, 500.0f}, 90.0f},
        {"visible in the bottom tenth", {0.5f, 0.05f, 10.0f}, true, {250.0f, 50.0f}, 180.0f},
        {"behind, to the right (projected left)", {0.3f, 0.5f, -5.0f}, true, {470.0f, 500.0f}, -90.0f},
        {"behind, to the left (projected right)", {0.8f, 0.5f, -5.0f}, true, {30.0f, 500.0f}, 90.0f},
        {"straight behind", {0.5f, 0.5f, -5.0f}, true, {250.0f, 30.0f}, 180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EnemyIndicatorUI::Placement place = EnemyIndicatorUI::Place(c.viewport, size, pad);
        ASSERT_EQ(place.offScreen, c.offScreen);
        // A target in view has no arrow, so its position and rotation are left unchecked.
        if (!c.offScreen) continue;
        EXPECT_NEAR(place.position.x, c.position.x, 0.6f);
        EXPECT_NEAR(place.position.y, c.position.y, 0.6f);
        // -180 and 180 point the same way, so either is accepted for an arrow that points down.
        EXPECT_NEAR(std::abs(place.rotation) == 180.0f ? 180.0f : place.rotation, c.rotation, 0.1f);
    }
}

class Markers : public HudWorld {
protected:
    // The camera carries the main camera tag so that the markers can find it without a reference.
    Markers() {
        engine::SceneObject& eye = World().CreateObject("Main Camera");
        eye.SetTag(engine::Camera::kMainCameraTag);
        camera = eye.AddComponent<engine::Camera>();
    }
    engine::Camera* camera = nullptr;
};

TEST_F(Markers, ThePoolGrowsToTheMostTargetsAndSwitchesTheSparesOff) {
    // The list is an asset, not part of the canvas; the test adds targets to the same object that
    // the arrows read.
    auto* list = h->Assets().Get<Dorvane::Characters::EnemyIndicatorList>("EnemyIndicatorList");
    ASSERT_NE(list, nullptr);
    engine::SceneObject& canvas = Make("HUD");
    canvas.AddComponent<engine::Canvas>();
    canvas.SetActive(false);
    engine::SceneObject& holder = Make("Arrows", &canvas);
    holder.GetComponent<engine::RectTransform>()->SetSizeDelta({500, 1000});
    engine::SceneObject& arrow = Make("Arrow", &holder);
    arrow.GetComponent<engine::RectTransform>()->SetSizeDelta({40, 40});
    arrow.AddComponent<engine::Image>();
    auto* arrows = canvas.AddComponent<EnemyIndicatorUI>();
    arrows->m_IndicatorHolder.Reset(holder.GetComponent<engine::RectTransform>());
    arrows->m_IndicatorPrefab.Reset(&arrow);
    arrows->m_EnemyList.Reset(list);
    canvas.SetActive(true);
    std::vector<engine::SceneObject*> targets;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& t = World().CreateObject("Target " + std::to_string(i));
        // With x from 50 to 70 and only 5 ahead, the targets are more than 80 degrees off the
        // view's direction, so each needs an arrow.
        t.GetTransform().SetPosition({50.0f + 10.0f * i, 0.0f, 5.0f});  // far to the camera's right
        list->AddEnemy(t.GetTransform());
        targets.push_back(&t);
    }
    h->Step(2);
    ASSERT_EQ(arrows->Arrows().size(), 3u);
    for (const auto& a : arrows->Arrows()) EXPECT_TRUE(a->ActiveSelf());
    list->RemoveEnemy(targets[1]->GetTransform());
    list->RemoveEnemy(targets[2]->GetTransform());
    h->Step();
    ASSERT_EQ(arrows->Arrows().size(), 3u) << "never shrinks";
    int active = 0;
    // The spare arrows are still in the pool, so the active ones are counted apart from its size.
    for (const auto& a : arrows->Arrows()) active += a->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    // The first arrow serves the one target left. The angle may come back as 270, which the
    // remainder turns into -90; the tolerance allows for the target being slightly ahead rather
    // than exactly sideways.
    const float turn = arrows->Arrows()[0]->GetComponent<engine::RectTransform>()->RotationZ();
    EXPECT_NEAR(std::remainder(turn, 360.0f), -90.0f, 20.0f) << "points right";
}

TEST_F(Markers, AFarEnemysIconGrowsWithDistanceAndShrinksWhenZoomedIn) {
    engine::SceneObject& object = Make("Far Icon");
    object.SetActive(false);
    auto* icon = object.AddComponent<Dorvane::UI::FarawayEnemyIndicator>();
    // The scale runs from 0.5 at no distance to 1.5 at 55 units. Half the reference view counts as
    // half the way, 0.5 + 0.5 * 1.0 = 1.0, and 500 units are held at the upper end.
    icon->m_ScaleRange = {0.5f, 1.5f};
    EXPECT_FLOAT_EQ(icon->TargetScale(55.0f, 65.0f), 1.5f) << "55 units at the reference view";
    EXPECT_FLOAT_EQ(icon->TargetScale(55.0f, 32.5f), 1.0f) << "halfway while zoomed in";
    EXPECT_FLOAT_EQ(icon->TargetScale(0.0f, 65.0f), 0.5f);
    EXPECT_FLOAT_EQ(icon->TargetScale(500.0f, 65.0f), 1.5f);
}

TEST_F(Markers, AHealthBarFollowsTheHitsWithItsTrailingFillAndHidesAtZero) {
    engine::SceneObject& enemy = Make("Bandit");
    enemy.SetActive(false);
    auto* health = enemy.AddComponent<Dorvane::Characters::Health>();
    health->MaxHealth = 100;
    // The bar hangs below the enemy and is given no reference to the health; its place in the
    // hierarchy is what connects the two.
    engine::SceneObject& barObject = Make("Health Bar", &enemy);
    engine::SceneObject& content = Make("Canvas", &barObject);
    auto* canvas = content.AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    auto* group = content.AddComponent<engine::CanvasGroup>();
    engine::SceneObject& back = Make("Back", &content);
    back.GetComponent<engine::RectTransform>()->SetSizeDelta({200, 20});
    engine::SceneObject& trailing = Make("Trail", &back);
    trailing.GetComponent<engine::RectTransform>()->SetSizeDelta({200, 20});
    engine::SceneObject& fill = Make("Fill", &back);
    fill.GetComponent<engine::RectTransform>()->SetSizeDelta({200, 20});
    auto* bar = barObject.AddComponent<Dorvane::UI::HealthBarUI>();
    bar->m_Canvas.Reset(canvas);
    bar->m_Panel.Reset(group);
    bar->m_HealthBarBgRect.Reset(back.GetComponent<engine::RectTransform>());
    bar->m_HealthBarFillImageBg.Reset(trailing.GetComponent<engine::RectTransform>());
    bar->m_HealthBarFillImage.Reset(fill.GetComponent<engine::RectTransform>());
    bar->m_HealthBarUpdateDuration = 0.4f;
    // A linear ease makes the width halfway through the update exactly the middle value.
    bar->m_HealthBarEase = engine::Ease::Linear;
    enemy.SetActive(true);
    h->Step(2);
    EXPECT_FALSE(bar->IsVisible());
    health->DealDamage(50, Dorvane::Characters::DamageType::Bullet);
    // Half of the 0.4 s: 50 of 100 health takes the fill from 200 to 100, so it stands near 150,
    // while the trail has not moved yet.
    h->StepSeconds(0.2);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_NEAR(fill.GetComponent<engine::RectTransform>()->SizeDelta().x, 150.0f, 4.0f);
    EXPECT_FLOAT_EQ(trailing.GetComponent<engine::RectTransform>()->SizeDelta().x, 200.0f) << "the lost health shows a moment";
    h->StepSeconds(0.3);
    EXPECT_NEAR(fill.GetComponent<engine::RectTransform>()->SizeDelta().x, 100.0f, 0.01f);
    // 0.75 s after the hit; the trail follows once the fill has arrived.
    h->StepSeconds(0.25);
    EXPECT_NEAR(trailing.GetComponent<engine::RectTransform>()->SizeDelta().x, 100.0f, 0.01f) << "within half the time";
    // Far more than the 50 health left, so the overshoot must also end at zero and hide the bar.
    health->DealDamage(500, Dorvane::Characters::DamageType::Bullet);
    h->StepSeconds(0.5);
    EXPECT_FALSE(bar->IsVisible());
}

TEST_F(Markers, TheHostageTimerFillsOnTheScaledClockAndATimerOfNoLengthEndsAtOnce) {
    // The arguments are the time now, the start and the length. A length of zero counts as
    // complete instead of being divided by; otherwise it is the share, (12 - 10) / 4 = 0.5.
    EXPECT_FLOAT_EQ(Dorvane::UI::TimerUI::Elapsed(10.0, 10.0, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Dorvane::UI::TimerUI::Elapsed(12.0, 10.0, 4.0f), 0.5f);
    // The timer is built in a lambda that is called at once, which keeps the helper objects out of
    // the test; the scene object owns the timer, so the reference stays good.
    auto& timer = *[&] {
        engine::SceneObject& object = Make("Timer");
        object.SetActive(false);
        engine::SceneObject& content = Make("Canvas", &object);
        auto* t = object.AddComponent<Dorvane::UI::TimerUI>();
        t->m_Canvas.Reset(content.AddComponent<engine::Canvas>());
        t->m_Panel.Reset(content.AddComponent<engine::CanvasGroup>());
        t->m_FillImage.Reset(&MakeImage("Fill", &content));
        // With a straight curve the fill equals the share of time gone, 1.5 of 3 seconds being
        // 0.5.
        t->m_EaseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        object.SetActive(true);
        return t;
    }();
    h->Step();
    timer.ShowTimer(3.0f, true);
    h->StepSeconds(1.5);
    EXPECT_NEAR(timer.m_FillImage->FillAmount(), 0.5f, 0.02f);
    EXPECT_TRUE(timer.IsVisible());
    h->StepSeconds(1.8);
    EXPECT_FALSE(timer.IsVisible()) << "hidden once the curve reaches 0.99";
    // The same timer is used again, so the call also has to start afresh after a finished run.
    timer.ShowTimer(0.0f, true);
    h->StepSeconds(0.5);
    EXPECT_FALSE(timer.IsVisible());
    EXPECT_FLOAT_EQ(timer.m_FillImage->FillAmount(), 1.0f);
}

TEST_F(Markers, AnExplosivePointerShowsOncePerSaveKey) {
    engine::SceneObject& roomObject = Make("Room");
    auto* room = roomObject.AddComponent<Dorvane::Environment::Room>();
    engine::SceneObject& barrel = Make("Barrel", &roomObject);
    auto* blast = barrel.AddComponent<Dorvane::ExplosionBehaviour>();
    engine::SceneObject& pointerObject = Make("Pointer", &barrel);
    pointerObject.SetActive(false);
    auto* pointer = pointerObject.AddComponent<Dorvane::ExplosiveIndicatorUI>();
    // The test needs this key to be unset when it starts; a stored 1 would keep the pointer hidden
    // from the outset.
    pointer->m_SaveKey = "barrel_pointer_test";
    pointer->m_ExplosiveBehaviour.Reset(blast);
    pointer->m_IndicatorRect.Reset(pointerObject.GetComponent<engine::RectTransform>());
    pointerObject.SetActive(true);
    h->Step();
    EXPECT_FALSE(pointerObject.ActiveSelf());
    // The pointer appears within this call, and the key is written when it shows, not when it is
    // hidden.
    room->RoomReached();
    EXPECT_TRUE(pointerObject.ActiveSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("barrel_pointer_test", 0), 1);
    pointer->Hide();
    pointer->Show();
    EXPECT_FALSE(pointerObject.ActiveSelf()) << "once per installation";
}

}  // namespace
}  // namespace hud_test
