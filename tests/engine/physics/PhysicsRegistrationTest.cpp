/*
 * Checks that the physics components can be found by name in the global type registry, created,
 * and filled from JSON. The fixture registers the types, then each test looks up a TypeInfo and
 * either inspects it or reads fields through it into a component. Bad content has to surface as a
 * ContentError that says where the problem is.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/LoadContext.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class PhysicsRegistration : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so registration into the global
    // registry must stand being repeated within one process.
    PhysicsRegistration() { RegisterPhysicsTypes(); }
    const TypeInfo& Type(const char* name) {
        const TypeInfo* t = TypeRegistry::Global().Find(name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
};

TEST_F(PhysicsRegistration, EveryComponentIsNamedAndCreatableWithItsFields) {
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "CharacterController",
                             "Rigidbody", "ConfigurableJoint"}) {
        const TypeInfo& t = Type(name);
        EXPECT_TRUE(t.CanCreate()) << name;
        EXPECT_TRUE(t.IsA(TypeOf<Component>())) << name;
    }
    EXPECT_NE(Type("BoxCollider").FindField("m_IsTrigger"), nullptr) << "base fields are found through the type";
    EXPECT_NE(Type("CharacterController").FindField("m_StepOffset"), nullptr);
    EXPECT_NE(Type("ConfigurableJoint").FindField("m_ConnectedBody"), nullptr);
}

TEST_F(PhysicsRegistration, ContentFieldsReadByNameIncludingEnums) {
    // The component is a plain local with no scene object or world, so reading fields must not
    // depend on either.
    Rigidbody body;
    LoadContext ctx("scenes/test.scene.json", nullptr);
    // Enum fields are given by enumerator name, not by number.
    Type("Rigidbody").ReadFields(&body, Json::parse(R"({"m_Mass": 3, "m_IsKinematic": true,
        "m_CollisionDetection": "Continuous", "m_Interpolation": "Interpolate", "m_Constraints": "FreezeRotation"})"), ctx);
    EXPECT_EQ(body.Mass(), 3.0f);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.GetCollisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(body.Interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezeRotation);

    BoxCollider box;
    // The array fills the vector in x, y, z order.
    Type("BoxCollider").ReadFields(&box, Json::parse(R"({"m_Size": [1, 2, 3], "m_IsTrigger": true})"), ctx);
    EXPECT_EQ(box.Size(), Vec3(1, 2, 3));
    EXPECT_TRUE(box.IsTrigger());
}

TEST_F(PhysicsRegistration, BadContentNamesTheFileAndField) {
    Rigidbody body;
    LoadContext ctx("scenes/test.scene.json", nullptr);
    // Returns the error text, or an empty string when nothing is thrown. An empty string contains
    // none of the searched words, so content accepted by mistake fails the checks.
    auto message = [&](const char* json) {
        try {
            Type("Rigidbody").ReadFields(&body, Json::parse(json), ctx);
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    const std::string unknownEnum = message(R"({"m_CollisionDetection": "Sometimes"})");
    EXPECT_NE(unknownEnum.find("scenes/test.scene.json"), std::string::npos) << unknownEnum;
    EXPECT_NE(unknownEnum.find("m_CollisionDetection"), std::string::npos) << unknownEnum;
    // An unknown key has to be an error and not be skipped, so a misspelt field cannot pass
    // unnoticed.
    EXPECT_NE(message(R"({"m_Weight": 3})").find("m_Weight"), std::string::npos);
}

}  // namespace
