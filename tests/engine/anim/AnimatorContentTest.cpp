/*
 * Checks how an Animator gets its controller from scene content and how it behaves with none.
 * Reading the fields leaves the controller reference to the load context's fixups, which look the
 * id up through the Resolver, so a wrong id surfaces when the fixups run and not while the fields
 * are read.
 */
#include "AnimTestSupport.h"

#include <map>

namespace {

// Stands in for the content loader: local ids and data assets by id.
class Resolver : public engine::ReferenceResolver {
public:
    std::map<std::string, engine::Object*> assets;
    engine::Object* FindLocal(const std::string&) override { return nullptr; }
    // An unknown id gives null, which the dangling-id case below relies on.
    engine::Object* FindAsset(const std::string& id) override {
        auto it = assets.find(id);
        return it == assets.end() ? nullptr : it->second;
    }
};

// Idle sets no m_Length, so the time check below rests on the default length of one second.
const char* kIdle = R"({"m_Layers": [{"m_Name": "Base", "m_States": [{"m_Name": "Idle", "m_Loop": true}]}]})";

TEST(AnimatorContent, ControllerIsReferencedByAssetId) {
    engine::RegisterAnimTypes();
    auto controller = animtest::Controller(kIdle);
    Resolver resolver;
    resolver.assets["controllers/arms"] = controller.get();
    engine::World world;
    auto& arms = world.CreateObject("Arms");
    auto* animator = arms.AddComponent<engine::Animator>();
    engine::LoadContext ctx("mission.scene.json", &resolver);
    engine::TypeOf<engine::Animator>().ReadFields(
        animator, engine::Json::parse(R"({"m_Controller": "controllers/arms", "m_Speed": 1.5, "m_UpdateMode": "UnscaledTime"})"), ctx);
    // The controller can be checked only after this call, because it is what resolves
    // "controllers/arms" to the object.
    ctx.RunFixups();
    EXPECT_EQ(animator->Controller(), controller.get());
    EXPECT_FLOAT_EQ(animator->Speed(), 1.5f);
    EXPECT_EQ(animator->UpdateMode(), engine::AnimatorUpdateMode::UnscaledTime);
    animator->Advance(0.75f);
    // Normalized time is not wrapped for a looping state: 1.125 means one full loop and an eighth
    // of the next.
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 1.125f, 1e-5f);  // 1.5 × 0.75 s of 1 s loops

    engine::LoadContext bad("mission.scene.json", &resolver);
    engine::TypeOf<engine::Animator>().ReadFields(animator, engine::Json::parse(R"({"m_Controller": "controllers/legs"})"), bad);
    try {
        bad.RunFixups();
        FAIL() << "a dangling controller id was accepted";
    } catch (const engine::ContentError& e) {
        // The error carries the name given to the LoadContext, so content authors can find the
        // scene at fault.
        EXPECT_EQ(e.File(), "mission.scene.json");
        EXPECT_EQ(e.Field(), "m_Controller");
    }
}

TEST(AnimatorContent, AnAnimatorWithoutControllerIsHarmless) {
    engine::World world;
    auto* animator = world.CreateObject("Prop").AddComponent<engine::Animator>();
    // Without a controller there are no layers, so these calls must pass without effect or error,
    // even the weight for layer 1.
    animator->Advance(0.1f);
    animator->Play("Idle");
    animator->SetLayerWeight(1, 0.5f);
    EXPECT_EQ(animator->LayerCount(), 0);
    EXPECT_EQ(animator->GetLayerIndex("Base"), -1);
    EXPECT_FALSE(animator->IsInTransition(0));
}

}  // namespace
