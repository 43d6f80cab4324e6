// Engine data assets that content names by id (animator controllers) load through the asset system.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetSystem.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The catalogue lists only the scene, never the controller, so the test passes only if the bare id
// "BanditController" is matched with the file of that name under assets/animators.
TEST(ContentAssets, AnimatorControllerLoadsByIdForAnAnimatorInAScene) {
    auto dir = std::filesystem::temp_directory_path() / "dorvane-content-assets-test";
    // The folder name is fixed, so files left by an earlier run have to go first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "assets" / "animators");
    std::ofstream(dir / "catalog.json") << R"({"entries":{"Range":{"file":"scenes/Range.scene.json","kind":"scene"}}})";
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the harness reads the folder.
    std::ofstream(dir / "assets" / "animators" / "BanditController.json") << R"({"$type":"AnimatorController",
        "m_Parameters":[{"m_Name":"IsDead","m_Type":"Bool"}],
        "m_Layers":[{"m_Name":"Base","m_States":[{"m_Name":"Idle","m_Length":1.0,"m_Loop":true},{"m_Name":"Dead","m_Length":1.0}],
                     "m_Transitions":[{"m_From":"*","m_To":"Dead","m_Conditions":[{"m_Parameter":"IsDead","m_Mode":"If"}]}]}]})";
    std::ofstream(dir / "scenes" / "Range.scene.json")
        << R"({"objects":[{"name":"Bandit","components":[{"$type":"Animator","m_Controller":"BanditController"}]}]})";

    engine::testing::Harness h({dir});
    h.LoadScene("Range");
    auto* animator = h.GetWorld().FindObjectOfType<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // A controller that failed to load stops the test here, before any parameter is set on the
    // animator.
    ASSERT_NE(animator->Controller(), nullptr);
    animator->SetBool("IsDead", true);
    h.Step(30);  // past the default cross-fade
    EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, engine::Animator::StringToHash("Dead"));
}

}  // namespace
