// Templates that name other templates: a weapon template holding attachment templates.
#include "AssetTestSupport.h"

#include "engine/assets/ValidateContent.h"

namespace assets_test {
namespace {

using Lines = std::vector<std::string>;

class NestedTemplates : public AssetTest {
protected:
    void SetUp() override {
        // The scope's journal looks at its own lens: an id of the scope's file.
        Write("templates/Scope.json", R"({
          "name": "Scope", "components": [{"$type": "Journal", "m_Label": "scope", "m_Target": "lens"}],
          "children": [{"id": "lens", "name": "Lens", "components": [{"$type": "Health", "m_Max": 3}]}]})");
        // Two scopes from one template (their ids do not clash), one renamed and moved, one with an extra
        // component; the rifle's journal refers to the first by the id its node gives it.
        Write("templates/Rifle.json", R"({
          "name": "Rifle", "components": [{"$type": "Journal", "m_Target": "front", "m_Health": "backHealth"}],
          "children": [
            {"template": "Scope", "id": "front", "name": "Front Scope", "position": [0, 0.1, 0.3]},
            {"template": "Scope", "name": "Back Scope", "active": false,
             "components": [{"$type": "Health", "$id": "backHealth", "m_Max": 9}],
             "children": [{"name": "Cap"}]}]})");
        world.CreateScene("Range");
    }
};

TEST_F(NestedTemplates, AnInstanceHoldsEachIncludedTemplateWithItsOwnReferences) {
    SceneObject& rifle = Assets().InstantiateChecked("Rifle");
    ASSERT_EQ(rifle.ChildCount(), 2u);
    SceneObject* front = rifle.FindChild("Front Scope");
    SceneObject* back = rifle.FindChild("Back Scope");
    ASSERT_TRUE(front && back);
    EXPECT_NEAR(front->GetTransform().LocalPosition().z, 0.3f, 1e-5f);
    EXPECT_FALSE(back->ActiveSelf());
    EXPECT_NE(back->FindChild("Lens"), nullptr);
    EXPECT_NE(back->FindChild("Cap"), nullptr);

    auto* rifleJournal = rifle.GetComponent<Journal>();
    EXPECT_EQ(rifleJournal->m_Target.Get(), front);
    EXPECT_EQ(rifleJournal->m_Health.Get(), back->GetComponent<Health>());
    EXPECT_EQ(back->GetComponent<Health>()->m_Max, 9);
    EXPECT_EQ(front->GetComponent<Journal>()->m_Target.Get(), front->FindChild("Lens"));
    EXPECT_EQ(back->GetComponent<Journal>()->m_Target.Get(), back->FindChild("Lens"));
    // One batch: every reference set before the first Awake; the inactive scope sleeps.
    EXPECT_EQ(journal, (Lines{"Rifle.Awake", "Rifle sees Front Scope", "Rifle sees health 9", "Front Scope.Awake", "Front Scope sees Lens",
                              "Rifle.OnEnable", "Front Scope.OnEnable"}));

    // A clone of the instance keeps each scope looking at its own lens.
    SceneObject& copy = Assets().InstantiateChecked(rifle);
    SceneObject* copyFront = copy.FindChild("Front Scope");
    ASSERT_NE(copyFront, nullptr);
    EXPECT_EQ(copy.GetComponent<Journal>()->m_Target.Get(), copyFront);
    EXPECT_EQ(copyFront->GetComponent<Journal>()->m_Target.Get(), copyFront->FindChild("Lens"));
}

TEST_F(NestedTemplates, ABadInclusionIsAContentErrorAndValidationFindsIt) {
    struct Case {
        const char* file;
        const char* text;
        const char* field;
        const char* problem;
    } cases[] = {
        {"templates/Sling.json", R"({"name": "Rifle", "children": [{"template": "Strap"}]})", "template", "Strap"},
        {"templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})", "template", "includes itself"},
        {"templates/Odd.json", R"({"name": "Odd", "children": [{"template": "Scope", "colour": "red"}]})", "colour", "unknown key"},
    };
    for (const Case& c : cases) Write(c.file, c.text);
    for (const Case& c : cases) {
        const std::string key = std::filesystem::path(c.file).stem().string();
        try {
            Assets().InstantiateChecked(key);
            ADD_FAILURE() << key << " loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), c.file);
            EXPECT_EQ(e.Field(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(world.FindByName("Rifle"), nullptr);  // nothing of a failed load stays
    const auto errors = engine::ValidateContent(content);
    Lines files;
    for (const auto& e : errors) files.push_back(e.File());
    EXPECT_EQ(files, (Lines{"templates/Loop.json", "templates/Odd.json", "templates/Sling.json"}));
}

}  // namespace
}  // namespace assets_test
