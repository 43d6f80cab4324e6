// A kit weapon's bullet stops at the wall in front, whatever the aim.
#include "KitFixture.h"

#include "engine/physics/BoxCollider.h"
#include "game/player/kit/Projectile.h"

namespace {

using namespace Tessaly::Brackwell;

// Fires one rifle round per aim at a wall straight ahead and checks that no bullet still active
// has got past it. The eye and the weapon take the same pose on each pass, so the shot leaves
// along the line of sight. World, wall and weapon last through the whole loop.
class ShotFlightTest : public kit_test::KitFixture {};

TEST_F(ShotFlightTest, ABulletStopsAtTheWallAheadForAimsTurnedInYawPitchOrBoth) {
    h->LoadScene("PracticeRange");
    h->Step();
    engine::SceneObject& wall = h->GetWorld().CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 50, 6});
    // The near face is at z 5.75. Even the 8 degree yaw drifts only about 0.8 sideways over 6
    // units, far inside the half width of 10.
    wall.AddComponent<engine::BoxCollider>()->SetSize({20, 20, 0.5f});
    Weapon& weapon = SpawnWeapon("Rifle_Halberd");
    engine::SceneObject& eye = h->GetWorld().CreateObject("Eye");
    weapon.SetPlayerCamera(&eye);
    weapon.spread = 0.0f;
    for (const engine::Vec3 aim : {engine::Vec3(0, 0, 0), engine::Vec3(5, 0, 0), engine::Vec3(0, 5, 0), engine::Vec3(5, 5, 0),
                                   engine::Vec3(-3, -8, 0)}) {
        eye.GetTransform().SetPositionAndRotation({0, 50, 0}, engine::math::Euler(aim));
        weapon.GetTransform().SetPositionAndRotation(eye.GetTransform().Position(), eye.GetTransform().Rotation());
        weapon.FillAmmunition(0);
        weapon.Fire(1.0f);
        h->StepSeconds(0.05);  // ~40 units of flight
        for (Legacy::Projectile* bullet : h->GetWorld().FindObjectsOfType<Legacy::Projectile>()) {
            if (!bullet->GetObject().ActiveInHierarchy()) continue;
            const engine::Vec3 at = bullet->CurrentPosition();
            EXPECT_LT(at.z, 6.0f) << "aim " << aim.x << ", " << aim.y;
            // Put away so the next aim does not count it.
            bullet->GetObject().SetActive(false);
        }
    }
}

}  // namespace
