/*
 * Runs the content validator over packs written by each test and checks which file and field its
 * errors name. The validator returns a list instead of stopping at the first problem, so one pack
 * can hold several defects at once. Reported searches that list without depending on its order,
 * and the size checks catch surplus errors. The last test reads the catalogue of the real content
 * directory instead.
 */
#include "AssetTestSupport.h"

#include "engine/assets/ContentCatalog.h"
#include "engine/assets/Sha256.h"
#include "engine/assets/ValidateContent.h"

#include <algorithm>

namespace assets_test {
namespace {

using engine::ContentError;

// Both names must match exactly. Repeated errors look the same as one here, so the exact number
// has to be checked separately.
bool Reported(const std::vector<ContentError>& errors, const std::string& file, const std::string& field) {
    return std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) { return e.File() == file && e.Field() == field; });
}

class Validate : public AssetTest {};

TEST_F(Validate, ReportsEveryProblemOfThePackWithoutRunningAHook) {
    Write("catalog.json", R"({
      "entries": {"Boot": {"file": "scenes/Boot.scene.json", "kind": "scene"},
                  "Lost": {"file": "templates/Lost.json", "kind": "template"},
                  "Weapon_Rifle": {"file": "templates/Weapon_Rifle.json", "kind": "template", "size": 67,
                                   "sha256": "016a31a6c0bc8fa8e4c7456575a7616ea627fbceca2daa176f5f19893c8db5fc"}},
      "labels": {"weapons": ["Weapon_Rifle"], "extras": ["Ghost"]},
      "bundles": {"weapons": {"source": "remote/weapons"}}})");
    // A sound scene: "hp" points forward to a component in the next object and Pistol exists under
    // assets, so neither adds an error.
    Write("scenes/Boot.scene.json", R"({"objects": [{"name": "Init", "components": [{"$type": "Journal", "m_Health": "hp"}]},
                                                    {"name": "Body", "components": [{"$type": "Health", "$id": "hp", "m_Weapon": "Pistol"}]}]})");
    Write("scenes/Menu.scene.json", R"({"objects": [{"name": "Panel", "components": [{"$type": "Panel"}]}]})");
    // No object or component in this template carries the id "lid".
    Write("templates/Crate.json", R"({"name": "Crate", "components": [{"$type": "Journal", "m_Target": "lid"}]})");
    Write("assets/Pistol.json", R"({"$type": "WeaponStats", "m_Damage": 4})");
    Write("assets/Shotgun.json", R"({"$type": "WeaponStats", "m_Damage": "many"})");
    // The catalogue's size and sha256 above describe exactly this text, 67 bytes long. Editing it
    // without updating both would add errors and break the total of six.
    Write("remote/weapons/templates/Weapon_Rifle.json", R"({"name": "Rifle", "components": [{"$type": "Health", "m_Maxx": 1}]})");

    const std::vector<ContentError> errors = engine::ValidateContent(content);
    EXPECT_TRUE(Reported(errors, "catalog.json", "extras[0]"));                      // label of an unknown key
    EXPECT_TRUE(Reported(errors, "catalog.json", "file"));                       // entry whose file is missing
    EXPECT_TRUE(Reported(errors, "scenes/Menu.scene.json", "components[0].$type"));
    EXPECT_TRUE(Reported(errors, "templates/Crate.json", "m_Target"));
    EXPECT_TRUE(Reported(errors, "assets/Shotgun.json", "m_Damage"));
    EXPECT_TRUE(Reported(errors, "remote/weapons/templates/Weapon_Rifle.json", "m_Maxx"));
    EXPECT_EQ(errors.size(), 6u);
    EXPECT_TRUE(journal.empty());  // neither Awake of the sound scene nor the data assets' enable hooks
}

TEST_F(Validate, APublishedFileThatDiffersFromItsCatalogueEntryIsReported) {
    const std::string published = R"({"$type": "WeaponStats", "m_Damage": 4})";
    // The hash is computed from the published text on each call; just the size varies.
    auto catalog = [&](std::size_t size) {
        return R"({"entries": {"Rifle": {"file": "assets/Rifle.json", "kind": "asset", "size": )" + std::to_string(size) +
               R"(, "sha256": ")" + engine::Sha256::Hex(published) + R"("}}, "labels": {"weapons": ["Rifle"]},
                   "bundles": {"weapons": {"source": "remote/weapons"}}})";
    };
    Write("catalog.json", catalog(published.size()));
    Write("remote/weapons/assets/Rifle.json", published);
    EXPECT_TRUE(engine::ValidateContent(content).empty());

    // The new text has the same length, 39 bytes, so the size still agrees and the hash alone
    // gives the change away.
    Write("remote/weapons/assets/Rifle.json", R"({"$type": "WeaponStats", "m_Damage": 9})");
    EXPECT_TRUE(Reported(engine::ValidateContent(content), "catalog.json", "sha256"));
    // The entry now claims 40 bytes for a file of 39.
    Write("catalog.json", catalog(published.size() + 1));
    EXPECT_TRUE(Reported(engine::ValidateContent(content), "catalog.json", "size"));
}

TEST_F(Validate, AMissingCatalogueIsReported) {
    std::filesystem::remove(content / "catalog.json");
    const auto errors = engine::ValidateContent(content);
    // Must stop here on a mismatch, because errors[0] does not exist in an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].File(), "catalog.json");
}

TEST(ShippedContent, CatalogueReadsWithoutErrors) {
    std::vector<ContentError> errors;
    engine::ContentCatalog::Load(DORVANE_CONTENT_DIR, errors);
    // Adds one failure per error, so a broken catalogue shows its problems in a single run.
    for (const ContentError& e : errors) ADD_FAILURE() << e.what();
}

}  // namespace
}  // namespace assets_test
