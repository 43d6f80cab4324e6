// The kill camera in a shipped mission with the shipped player: its timeline by the shot's distance, with
// the time scales it passes and the display it hides; once per scene; the real weapon's shot at the last
// bandit; a shot that leaves bandits standing hands the view back.
#include "engine/assets/AssetSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/Character.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/Health.h"
#include "game/characters/HitEffect.h"
#include "game/characters/NumberPoolController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"
#include "game/flow/setpieces/HelicopterOrbit.h"
#include "game/player/Player.h"
#include "game/player/ThirdPersonBehaviour.h"
#include "game/player/kit/Bootstraper.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/KillCamera.h"
#include "game/player/kit/Projectile.h"
#include "game/player/kit/Weapon.h"
#include "game/player/views/KillCamController.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/WeaponInventory.h"
#include "game/ui/hud/Markers.h"
#include "game/ui/hud/PlayerUICollection.h"
#include "game/ui/hud/TouchControls.h"
#include "game/ui/hud/WeaponSwitchUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Dorvane::Characters::Player;
using Dorvane::Environment::Room;
using Dorvane::Utilities::KillCamController;
using Tessaly::Brackwell::Legacy::Projectile;

// Checks the kill camera from its flight-time formula up to a real weapon's shot. The fixture
// loads Mission_01, and the tests kill or weaken bandits, then either call StartFollowing with a
// bullet of their own or fire the equipped weapon. Durations are measured on unscaled time because
// the camera slows the scaled clock. How a run ends depends on the target: if the bandit still
// stands, the main view and the display come back; if it died as the last one, the view stays on
// the kill camera.
TEST(KillCameraTimeline, TheFlightLastsAShareOfTheDistanceBetweenItsShortestAndLongest) {
    struct Row {
        float distance, seconds;
    };
    // The middle rows show 0.13 s per unit: 15 units give 1.95 s and 19 give 2.47 s. Five units
    // would give 0.65 s and are raised to the shortest, 1.8 s; 30 units would give 3.9 s and are
    // cut to the longest, 2.5 s.
    for (const Row& row : {Row{0.0f, 1.8f}, Row{5.0f, 1.8f}, Row{15.0f, 1.95f}, Row{19.0f, 2.47f}, Row{30.0f, 2.5f}, Row{200.0f, 2.5f}})
        EXPECT_NEAR(KillCamController::FlightDuration(row.distance), row.seconds, 1e-5f) << row.distance << " units";
}

class KillCamera : public ::testing::Test {
protected:
    KillCamera() {
        Dorvane::RegisterGameTypes();
        Tessaly::Brackwell::Bootstraper::Initialize(h.GetWorld());
        h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        h.Assets().Get<Dorvane::Data::WeaponInventory>("WeaponInventory");
        h.Assets().Get<Dorvane::Characters::PlayerManager>("PlayerManager");
    }

    // `beforeStart` runs once the scene is in, before its first frame.
    void Load(const std::function<void()>& beforeStart = {}) {
        h.LoadScene("Mission_01");
        // The hook sits between the load and the first step, so what it removes is already gone
        // when the scene's objects start.
        if (beforeStart) beforeStart();
        player = Player::Instance();
        ASSERT_NE(player, nullptr);
        if (auto* view = Dorvane::Characters::Behaviours::Player::ThirdPersonBehaviour::Instance) view->m_SkipPosingAtStart = true;
        h.Step(3);
        camera = KillCamController::Instance;
        ASSERT_NE(camera, nullptr) << "the player carries the kill camera";
        // The weapon kit reaches its kill camera through its own Current pointer, so the game's
        // controller has to be the object registered there.
        ASSERT_EQ(Tessaly::Brackwell::KillCamera::Current, camera) << "the weapon's kill camera";
        ASSERT_NE(camera->KillCamera(), nullptr);
        // Kept from before any run: during one this camera's object is inactive, and Camera::Main
        // returns the kill camera instead.
        main = Dorvane::Controllers::CameraController::Instance()->GetCamera();
        ASSERT_NE(main, nullptr);
    }
    // Gathers the enemies of all rooms, inactive rooms included, and leaves out any that are not a
    // Character. The tests keep entry 0 as the last bandit standing and kill the rest.
    std::vector<Dorvane::Characters::Character*> Bandits() {
        std::vector<Dorvane::Characters::Character*> out;
        for (Room* room : h.GetWorld().FindObjectsOfType<Room>(true))
            for (Dorvane::MissionCharacter* bandit : room->GetAllEnemies())
                if (auto* body = dynamic_cast<Dorvane::Characters::Character*>(bandit)) out.push_back(body);
        return out;
    }
    // Deals the current health less `leave`, straight to the health component. With `leave` at 0
    // the body dies; with 1 it keeps a single point, so the next hit that does damage is lethal.
    static void Kill(Dorvane::Characters::Character& body, int leave = 0) {
        body.GetHealth()->DealDamage(body.GetHealth()->CurrentHealth() - leave, Dorvane::Characters::DamageType::Bullet);
    }
    // The display's pieces the kill camera takes away, each as the player would see it.
    std::vector<engine::SceneObject*> DisplayPieces() {
        // The searches take inactive objects too, so a piece that happens to be hidden is still
        // listed. The display set adds one entry for its root object, not one for each control in
        // it.
        std::vector<engine::SceneObject*> pieces;
        if (auto* collection = player->GetObject().GetComponentInChildren<Dorvane::UI::PlayerUICollection>(true))
            pieces.push_back(&collection->GetObject());
        for (auto* button : h.GetWorld().FindObjectsOfType<Dorvane::UI::ScopeCloseButton>(true)) pieces.push_back(&button->GetObject());
        for (auto* meter : h.GetWorld().FindObjectsOfType<Dorvane::UI::SpotMeterUI>(true)) pieces.push_back(&meter->GetObject());
        for (auto* panel : h.GetWorld().FindObjectsOfType<Dorvane::WeaponSwitchUI>(true)) pieces.push_back(&panel->GetObject());
        return pieces;
    }
    Projectile& Bullet(const engine::Vec3& at) {
        engine::SceneObject* object = h.Assets().Instantiate("KillCamBullet", at, engine::math::LookRotation(engine::math::Forward));
        // An EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<Projectile>();
    }
    std::size_t KillCamBullets() {
        std::size_t n = 0;
        // Adds 1 for each projectile whose object has the kill camera's bullet name, inactive ones
        // included; ordinary shots add 0.
        for (Projectile* p : h.GetWorld().FindObjectsOfType<Projectile>(true)) n += p->GetObject().Name() == "KillCamBullet";
        return n;
    }
    float Scale() { return h.GetTime().TimeScale(); }
    // This clock runs on at full speed while the time scale is lowered, so it is the one to time
    // the flight and the steps after it.
    double Unscaled() { return h.GetTime().UnscaledTime(); }

    engine::testing::Harness h;
    Player* player = nullptr;
    KillCamController* camera = nullptr;
    engine::Camera* main = nullptr;
};

TEST_F(KillCamera, AShotFifteenUnitsAwayFliesInSlowMotionThenTheTimeScalesStepBackToOne) {
    Load();
    std::vector<Dorvane::Characters::Character*> bandits = Bandits();
    ASSERT_GE(bandits.size(), 2u);
    for (std::size_t i = 1; i < bandits.size(); ++i) Kill(*bandits[i]);
    const std::vector<engine::SceneObject*> display = DisplayPieces();
    ASSERT_GE(display.size(), 4u) << "the display set, the scope button, the spot meter and the weapon switch";
    // Everything is switched on first; a piece that was already hidden would prove nothing below.
    for (engine::SceneObject* piece : display) piece->SetActive(true);
    // The loop above only switches on the set's root object; this shows the controls inside it.
    player->GetObject().GetComponentInChildren<Dorvane::UI::PlayerUICollection>(true)->ShowAll();

    // The bullet starts 15 units back along z at a height of 1.2, so its path to `to` is exactly
    // 15 units long and the flight 15 * 0.13 = 1.95 s.
    const engine::Vec3 from = bandits[0]->GetTransform().Position() + engine::Vec3(0.0f, 1.2f, -15.0f);
    const engine::Vec3 to = from + engine::Vec3(0.0f, 0.0f, 15.0f);
    Projectile& bullet = Bullet(from);
    int arrivals = 0;
    double arrivedAt = -1.0;
    const double start = Unscaled();
    const double startScaled = h.GetTime().TimeSinceStart();
    // The callback is where the weapon deals its hit. Here it only records the arrival, so the
    // bandit survives, which decides how the run ends at the bottom of this test.
    camera->StartFollowing(bullet, to, &bandits[0]->GetTransform(), [&] {
        ++arrivals;
        arrivedAt = Unscaled() - start;
        EXPECT_NEAR(glm::length(bullet.GetTransform().Position() - to), 0.0f, 1e-3f) << "the bullet is there";
        EXPECT_FALSE(camera->ReachedTarget()) << "the weapon's hit comes before the impact step";
    });

    // No frame has run yet: all of the takeover checked from here to the flight loop is done
    // inside StartFollowing.
    EXPECT_TRUE(camera->IsActive() && camera->HasStartedOnce());
    EXPECT_NEAR(camera->CurrentFlightDuration(), 1.95f, 1e-5f);
    EXPECT_FALSE(main->GetObject().ActiveSelf()) << "the main camera makes way";
    EXPECT_TRUE(camera->KillCamera()->GetObject().ActiveSelf());
    EXPECT_EQ(engine::Camera::Main(h.GetWorld()), camera->KillCamera());
    EXPECT_FALSE(player->AssetCharacter()->GetVCameraWorld()->Enabled());
    for (engine::SceneObject* piece : display) EXPECT_FALSE(piece->ActiveSelf()) << piece->Name() << " is hidden";
    auto* set = player->GetObject().GetComponentInChildren<Dorvane::UI::PlayerUICollection>(true);
    ASSERT_FALSE(set->m_UiGameObjects.empty());
    for (const auto& control : set->m_UiGameObjects) EXPECT_FALSE(control->ActiveSelf()) << control->Name() << ", of the display set, is hidden";
    EXPECT_FALSE(Dorvane::Characters::NumberPoolController::IsActive);
    EXPECT_TRUE(Dorvane::Characters::HitEffect::KillCameraActive);
    EXPECT_FALSE(bullet.m_Collider->Enabled()) << "nothing stops the carried bullet";
    EXPECT_FLOAT_EQ(Scale(), camera->m_InitialTimeScale);

    // The flight, frame by frame: the slow motion holds for half of it, eases on, then drops to 0.5 near
    // the end; the flight itself runs on unscaled time.
    bool sawNearEnd = false;
    float lastInFlight = 0.0f;
    // The limit of 3 s lies beyond the longest flight of 2.5 s, so a bullet that never arrives
    // ends the loop and fails the arrival count instead of hanging the test.
    while (arrivals == 0 && Unscaled() - start < 3.0) {
        h.Step();
        const double t = Unscaled() - start;
        // The frame of the arrival is left out of the samples, because its scale already belongs
        // to the impact.
        if (arrivals) break;
        lastInFlight = Scale();
        // Half the flight is 0.975 s; stopping at 0.95 keeps clear of the frame where the easing
        // begins. Between here and 1.80 s the scale is changing and is not checked.
        if (t < 0.95) {
            EXPECT_FLOAT_EQ(Scale(), camera->m_InitialTimeScale) << "at " << t;
        }
        if (t > 1.80) {
            sawNearEnd = true;
            EXPECT_FLOAT_EQ(Scale(), 0.5f) << "at " << t;
        }
        // The rig stays just behind the bullet.
        EXPECT_LT(glm::length(camera->GetTransform().Position() - bullet.GetTransform().Position()), 3.0f);
    }
    EXPECT_EQ(arrivals, 1);
    // The tolerance is one and a half frames at 60 a second, as the arrival can only be noticed on
    // a frame.
    EXPECT_NEAR(arrivedAt, 1.95, 1.5 / 60.0) << "slow motion does not stretch the flight";
    EXPECT_TRUE(sawNearEnd);
    EXPECT_FLOAT_EQ(lastInFlight, 0.5f);
    // The scaled clock gains less than 1 s over a flight of 1.95 s, which shows that the slow
    // motion reached the world.
    EXPECT_LT(h.GetTime().TimeSinceStart() - startScaled, 1.0) << "the world itself barely moved meanwhile";
    EXPECT_TRUE(camera->ReachedTarget());
    EXPECT_FLOAT_EQ(Scale(), 0.5f) << "at impact, after the slow motion's reset";

    // Half of the delay: 0.8 and the rig backs away.
    const engine::Vec3 atImpact = camera->GetTransform().Position();
    const double impact = Unscaled();
    // This stop is 0.05 s before half of the delay and the next is 0.05 s after it, so the change
    // from 0.5 to 0.8 has to fall between them.
    h.StepSeconds(camera->m_DelayToGoBackToMainCam * 0.5 - 0.05);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    h.StepSeconds(0.1);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    h.StepSeconds(0.5);
    EXPECT_GT(glm::length(camera->GetTransform().Position() - atImpact), 0.3f) << "backing off";
    // The full delay: the numbers come back, 0.8 held for half a second, then 1 within 0.2 s more.
    while (Unscaled() - impact < camera->m_DelayToGoBackToMainCam) h.Step();
    // One more frame, so the check does not depend on whether the end of the delay is handled in
    // the frame that reaches it or in the next.
    h.Step();
    EXPECT_TRUE(Dorvane::Characters::NumberPoolController::IsActive);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    // 0.45 s is still within the half second at 0.8. The 0.3 s added next makes 0.75 s, past the
    // 0.7 s at which the scale has to be back at 1.
    h.StepSeconds(0.45);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    h.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    // The last bandit is still up (the test's bullet dealt nothing): the view and the display come back.
    EXPECT_FALSE(camera->IsActive());
    // The reverse of the takeover: the main camera, the character's own camera and each control of
    // the set are on again.
    EXPECT_TRUE(main->GetObject().ActiveSelf());
    EXPECT_FALSE(camera->KillCamera()->GetObject().ActiveSelf());
    EXPECT_TRUE(player->AssetCharacter()->GetVCameraWorld()->Enabled());
    for (const auto& control : player->GetObject().GetComponentInChildren<Dorvane::UI::PlayerUICollection>(true)->m_UiGameObjects)
        EXPECT_TRUE(control->ActiveSelf()) << control->Name() << " is back";
    EXPECT_FALSE(Dorvane::Characters::HitEffect::KillCameraActive);
    EXPECT_TRUE(camera->HasStartedOnce()) << "still once per scene";
}

TEST_F(KillCamera, TheWeaponsShotAtTheLastBanditRunsItOnceAndTheViewStaysOnIt) {
    Load();
    std::vector<Dorvane::Characters::Character*> bandits = Bandits();
    ASSERT_GE(bandits.size(), 2u);
    for (std::size_t i = 1; i < bandits.size(); ++i) Kill(*bandits[i]);
    Dorvane::Characters::Character& last = *bandits[0];
    // One point of health is left, so a single hit from the weapon is enough to kill.
    Kill(last, 1);
    // The level's count of the dead is read after a frame; the kills above have to be in it for
    // one enemy to remain.
    h.Step();
    const Dorvane::LevelController* level = Dorvane::LevelController::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->TotalEnemy - level->TotalDeadEnemy, 1);

    auto* weapon = dynamic_cast<Tessaly::Brackwell::Weapon*>(player->AssetCharacter()->GetInventory()->GetEquippedWeapon());
    ASSERT_NE(weapon, nullptr);
    weapon->FillAmmunition(0);
    // Without spread the shot goes straight along the sight and cannot miss the chosen part by
    // chance.
    weapon->spread = 0.0f;
    Dorvane::Characters::DamageReceiver* part = nullptr;
    // Takes the first receiver as a fallback and replaces it with any whose name contains "Spine",
    // so the shot aims at the trunk when there is one.
    for (auto* receiver : last.GetObject().GetComponentsInChildren<Dorvane::Characters::DamageReceiver>())
        if (!part || receiver->GetObject().Name().find("Spine") != std::string::npos) part = receiver;
    ASSERT_NE(part, nullptr);
    // A sight four units in front of the bandit, facing the part.
    engine::SceneObject& sight = h.GetWorld().CreateObject("Sight");
    const engine::Vec3 aim = part->GetTransform().Position();
    const engine::Vec3 eye = aim + last.GetTransform().Forward() * 4.0f;
    sight.GetTransform().SetPositionAndRotation(eye, engine::math::LookRotation(aim - eye));
    // The weapon now takes its aim from the sight instead of the player's view, so the line of
    // fire does not depend on where the player stands.
    weapon->SetPlayerCamera(&sight);
    // A trigger volume (like a room's entry) across the line of fire: the bullet flies through it.
    engine::SceneObject& entry = h.GetWorld().CreateObject("Entry");
    // The volume sits halfway, 2 units from both the sight and the part. It is 3 by 3 units across
    // and 0.5 thick, and is turned below to face along the shot, so the bullet has to pass through
    // it.
    entry.GetTransform().SetPosition((aim + eye) * 0.5f);
    auto* volume = entry.AddComponent<engine::BoxCollider>();
    volume->SetSize({3.0f, 3.0f, 0.5f});
    volume->SetIsTrigger(true);
    entry.GetTransform().SetRotation(engine::math::LookRotation(aim - eye));
    // Lets a frame pass with the sight and the volume in place before the shot is traced.
    h.Step();

    weapon->Fire(1.0f);
    ASSERT_TRUE(camera->IsActive()) << "the lethal shot on the last bandit went to the kill camera";
    const float flight = camera->CurrentFlightDuration();
    EXPECT_GE(flight, KillCamController::kShortestFlight);
    // The limit of 3 s at 60 frames a second covers the longest flight of 2.5 s. The bandit has to
    // live until the arrival, as the damage comes with the bullet and not with the trigger.
    ASSERT_TRUE(h.RunUntil([&] { return last.IsDead; }, 60 * 3)) << "the bandit dies when the bullet arrives";
    ASSERT_TRUE(h.RunUntil([&] { return h.GetTime().TimeScale() == 1.0f; }, 60 * 5)) << "time comes back";
    // Unlike the test above, the target died here, so the main camera does not come back even
    // though the time scale has.
    EXPECT_TRUE(camera->IsActive()) << "the view stays on the kill camera for the mission's end";
    EXPECT_FALSE(main->GetObject().ActiveSelf());
    EXPECT_TRUE(Dorvane::Characters::NumberPoolController::IsActive);

    // Once per scene: the next lethal shot is an ordinary one.
    last.GetHealth()->RestoreHealth();
    Kill(last, 1);
    // The first run's bullet still exists, so the count starts at 1 and not at 0.
    const std::size_t carried = KillCamBullets();
    EXPECT_EQ(carried, 1u);
    weapon->FillAmmunition(0);
    weapon->Fire(1.0f);
    // The bullets are counted because IsActive is still true from the first run and could not show
    // whether a second had begun.
    EXPECT_EQ(KillCamBullets(), carried) << "no second kill-camera bullet";
}

TEST_F(KillCamera, AMissionWithoutWeaponSwitchOrSpotMeterStillHidesTheRestOfTheDisplay) {
    // Both kinds of panel are destroyed before the first frame, so the kill camera never starts up
    // in a scene that has them.
    Load([this] {
        for (auto* panel : h.GetWorld().FindObjectsOfType<Dorvane::WeaponSwitchUI>(true)) h.GetWorld().Destroy(panel->GetObject());
        for (auto* meter : h.GetWorld().FindObjectsOfType<Dorvane::UI::SpotMeterUI>(true)) h.GetWorld().Destroy(meter->GetObject());
    });
    ASSERT_EQ(h.GetWorld().FindObjectOfType<Dorvane::WeaponSwitchUI>(true), nullptr);
    const std::vector<engine::SceneObject*> display = DisplayPieces();
    // Two pieces are left of the at least four that the untouched mission has.
    ASSERT_EQ(display.size(), 2u) << "the display set and the scope button";
    for (engine::SceneObject* piece : display) piece->SetActive(true);
    std::vector<Dorvane::Characters::Character*> bandits = Bandits();
    ASSERT_FALSE(bandits.empty());
    const engine::Vec3 to = bandits[0]->GetTransform().Position() + engine::Vec3(0.0f, 1.2f, 0.0f);
    // The bandits all still stand here and the camera runs anyway: choosing which shot deserves it
    // is left to the weapon, not to StartFollowing. The callback is empty, so the arrival hurts
    // nobody.
    camera->StartFollowing(Bullet(to - engine::Vec3(0.0f, 0.0f, 5.0f)), to, &bandits[0]->GetTransform(), [] {});
    // 5 * 0.13 would be 0.65 s, which is raised to the shortest flight.
    EXPECT_NEAR(camera->CurrentFlightDuration(), 1.8f, 1e-5f) << "five units: the shortest flight";
    for (engine::SceneObject* piece : display) EXPECT_FALSE(piece->ActiveSelf()) << piece->Name();
    EXPECT_TRUE(camera->IsActive());
}

TEST_F(KillCamera, TheHelicopterOrbitHidesItsBodyWhileTheKillCameraRunsEvenOnceItsOrbitIsOver) {
    Load();
    // An orbit with no rooms left to fly to: it switches itself off at once, so only the kill camera's
    // event can reach it.
    engine::SceneObject& helicopter = h.GetWorld().CreateObject("Helicopter");
    auto* orbit = helicopter.AddComponent<Dorvane::HellCopterMovement>();
    auto* body = h.GetWorld().CreateObject("Body", &helicopter).AddComponent<engine::MeshRenderer>();
    // The list is filled by hand because this helicopter is built from bare objects, not from a
    // template.
    orbit->m_HelicopterMeshList.emplace_back(body);
    h.Step(2);
    // Both are preconditions: with the orbit still enabled, its own update could be what hides the
    // body, and a body already hidden would make the later check pass for nothing.
    ASSERT_FALSE(orbit->Enabled());
    ASSERT_TRUE(body->Enabled());

    std::vector<Dorvane::Characters::Character*> bandits = Bandits();
    ASSERT_FALSE(bandits.empty());
    for (std::size_t i = 1; i < bandits.size(); ++i) Kill(*bandits[i]);
    const engine::Vec3 to = bandits[0]->GetTransform().Position() + engine::Vec3(0.0f, 1.2f, 0.0f);
    camera->StartFollowing(Bullet(to - engine::Vec3(0.0f, 0.0f, 8.0f)), to, &bandits[0]->GetTransform(), [] {});
    // Checked without stepping a frame: the body is hidden during the StartFollowing call itself.
    EXPECT_FALSE(body->Enabled()) << "hidden as the kill camera starts";
    // The test's bullet deals nothing: the bandit stands, so the view comes back and so does the body.
    ASSERT_TRUE(h.RunUntil([&] { return !camera->IsActive(); }, 60 * 6));
    EXPECT_TRUE(body->Enabled());
}

}  // namespace
