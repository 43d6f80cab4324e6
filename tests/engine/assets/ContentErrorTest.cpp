/*
 * Feeds broken scenes, templates, data assets and catalogues to the loader and checks that each
 * error names the file, the object path, the field and the problem. Tables of cases drive
 * parameterized tests. Each entry of the scene table is spliced behind a sound object and goes
 * through three routes: a direct scene load, an async one and a template instance. Afterwards the
 * world must look as it did before, with no hook run. The data asset table is checked through both
 * the throwing and the logging call, the catalogue table through both the collecting and the
 * throwing one.
 */
#include "AssetTestSupport.h"

#include "engine/assets/ContentCatalog.h"
#include "engine/base/Log.h"

namespace assets_test {
namespace {

using engine::ContentError;
using Lines = std::vector<std::string>;

// `path` and `field` must match exactly, while `problem` is just a part of the message, so its
// wording may grow around it. `path` is given as seen from a scene; the template test puts its own
// root in front.
struct ErrorCase {
    const char* name;
    const char* objects;  // appended after a sound object, so there is something to roll back
    const char* path;
    const char* field;
    const char* problem;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without it
// the struct would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// The entries lean on what the fixture writes: `early` is the id of the sound object placed in
// front, which has a Journal but no Health, and `Rusty` is a data asset that fails to load. Once a
// component's type is known the path ends in that type, as in `Bandit/Health`; before that the
// path stops at the object and the field holds the index, as in `components[0].$type`. For
// `["early", "ghost"]` the first element resolves, so the error names `m_Others[1]`.
const ErrorCase kSceneErrors[] = {
    {"UnknownType", R"({"name": "Room", "children": [{"name": "Bandit", "components": [{"$type": "Helth"}]}]})", "Room/Bandit",
     "components[0].$type", "unknown type \"Helth\""},
    {"NotAComponent", R"({"name": "Room", "components": [{"$type": "WeaponStats"}]})", "Room", "components[0].$type",
     "not a component type"},
    {"UnknownField", R"({"name": "Room", "children": [{"name": "Bandit", "components": [{"$type": "Health", "m_Maxx": 5}]}]})",
     "Room/Bandit/Health", "m_Maxx", "unknown field"},
    {"WrongValueType", R"({"name": "Bandit", "components": [{"$type": "Health", "m_Max": "lots"}]})", "Bandit/Health", "m_Max",
     "expected an integer"},
    {"DanglingReference", R"({"name": "Bandit", "components": [{"$type": "Journal", "m_Target": "nobody"}]})", "Bandit/Journal",
     "m_Target", "dangling reference \"nobody\""},
    {"DanglingListReference", R"({"name": "Bandit", "components": [{"$type": "Journal", "m_Others": ["early", "ghost"]}]})",
     "Bandit/Journal", "m_Others[1]", "dangling reference \"ghost\""},
    {"ReferenceOfWrongType", R"({"name": "Bandit", "components": [{"$type": "Journal", "m_Health": "early"}]})", "Bandit/Journal",
     "m_Health", "not a Health"},
    {"BrokenDataAsset", R"({"name": "Bandit", "components": [{"$type": "Health", "m_Weapon": "Rusty"}]})", "Bandit/Health",
     "m_Weapon", "data asset \"Rusty\" cannot be loaded"},
    {"DuplicateId", R"({"id": "early", "name": "Twin"})", "Twin", "id", "duplicate id \"early\""},
    {"UnknownObjectKey", R"({"name": "Bandit", "colour": "red"})", "Bandit", "colour", "unknown key"},
    {"LayerOutOfRange", R"({"name": "Bandit", "layer": 40})", "Bandit", "layer", "outside 0..31"},
    {"ShortVector", R"({"name": "Bandit", "position": [1, 2]})", "Bandit", "position", "array of 3 numbers"},
    {"PointerInFile", R"({"name": "Bandit", "components": [{"$type": "Journal", "m_Target": {"$ptr": 4096}}]})", "Bandit/Journal",
     "m_Target", "pointers are not allowed"},
    {"HostilePointerValue", R"({"name": "Bandit", "components": [{"$type": "Journal", "m_Target": {"$ptr": "x"}}]})",
     "Bandit/Journal", "m_Target", "cannot read value"},
    {"ChildNotAnObject", R"({"name": "Room", "children": [3]})", "Room", "children[0]", "expected an object"},
};

// Runs each entry of the scene table in a world that already holds a sound scene, so a rollback
// that removes too much shows as clearly as one that removes too little.
class ContentErrors : public AssetTest, public ::testing::WithParamInterface<ErrorCase> {
protected:
    void SetUp() override {
        Write("scenes/Existing.scene.json", R"({"objects": [{"name": "Keeper", "components": [{"$type": "Journal"}]}]})");
        // The text "high" stands where `m_Damage` needs an integer, so this asset exists but
        // cannot be loaded, which is a different case from an id that nobody has.
        Write("assets/Rusty.json", R"({"$type": "WeaponStats", "m_Damage": "high"})");
        // The case's objects are pasted in as raw JSON after the sound object, so an entry has to
        // be one or more complete objects separated by commas.
        Write("scenes/Broken.scene.json", std::string(R"({"objects": [{"id": "early", "name": "Early", "components": [{"$type": "Journal"}]}, )") +
                                              GetParam().objects + "]}");
        // The same objects become children of `Shell`, behind the same sound sibling, so one table
        // serves scenes and templates.
        Write("templates/Broken.json", std::string(R"({"name": "Shell", "children": [{"id": "early", "name": "Early", "components": [{"$type": "Journal"}]}, )") +
                                           GetParam().objects + "]}");
        // Loading the sound scene runs its own Journal hooks. The journal is emptied after that,
        // so any later line must come from the broken content.
        Assets().LoadScene("Existing");
        journal.clear();
    }

    // With the prefix `Shell/`, a case whose path is `Room/Bandit` is expected as
    // `Shell/Room/Bandit`; a scene load passes an empty prefix.
    void ExpectNamed(const ContentError& e, const std::string& file, const std::string& pathPrefix) {
        EXPECT_EQ(e.File(), file);
        EXPECT_EQ(e.ObjectPath(), pathPrefix + GetParam().path);
        EXPECT_EQ(e.Field(), GetParam().field);
        EXPECT_NE(e.Problem().find(GetParam().problem), std::string::npos) << e.what();
    }

    // The one object counted is Keeper from the sound scene. Call this only after the fixture's
    // setup and before anything else writes to the journal.
    void ExpectWorldAsBefore() {
        EXPECT_EQ(Assets().LoadedSceneNames(), (Lines{"Existing"}));
        EXPECT_EQ(ObjectCount(), 1u);
        // GoogleTest evaluates the streamed part only when the check fails, so `front()` is not
        // called on an empty journal.
        EXPECT_TRUE(journal.empty()) << journal.front();  // not one hook of the broken content ran
    }
};

TEST_P(ContentErrors, SceneLoadNamesFileObjectAndFieldAndLeavesNothingBehind) {
    try {
        Assets().LoadScene("Broken");
        // `FAIL` returns from the test, so the checks after the try block run only when the load
        // threw.
        FAIL() << "loaded a broken scene";
    } catch (const ContentError& e) {
        ExpectNamed(e, "scenes/Broken.scene.json", "");
    }
    // Checked before a frame has passed: the rolled-back objects must stop counting at once, not
    // just when they are freed.
    ExpectWorldAsBefore();
    Frame();  // the rolled-back objects are freed with the frame's destroys
    EXPECT_EQ(ObjectCount(), 1u);
}

// The async route does not throw into the caller; the failure is kept in the operation as a status
// and a text.
TEST_P(ContentErrors, AsyncSceneLoadFailsWithTheSameMessage) {
    auto op = Assets().LoadSceneAsync("Broken");
    Frame();
    // One frame has to be enough to finish the operation, and its result is looked at only once it
    // is done.
    ASSERT_TRUE(op.IsDone());
    EXPECT_EQ(op.Status(), engine::AsyncStatus::Failed);
    EXPECT_NE(op.Error().find("scenes/Broken.scene.json"), std::string::npos);
    EXPECT_NE(op.Error().find(GetParam().field), std::string::npos) << op.Error();
    EXPECT_EQ(op.GetScene(), nullptr);
    ExpectWorldAsBefore();
}

TEST_P(ContentErrors, TemplateInstanceIsRolledBackUnderItsParent) {
    // Keeper is the root object of the sound scene, which must still be the active one here;
    // `front()` needs that list to be non-empty.
    SceneObject* parent = world.ActiveScene()->RootObjects().front();
    try {
        // Uses the throwing variant, since the plain `Instantiate` turns a failure into null and a
        // log line and would lose the separate parts of the error.
        Assets().InstantiateChecked("Broken", engine::Placement{parent, {}, {}, nullptr});
        FAIL() << "instantiated a broken template";
    } catch (const ContentError& e) {
        ExpectNamed(e, "templates/Broken.json", "Shell/");
    }
    // The half-built instance must be gone from its parent at once, as no frame has run yet.
    EXPECT_EQ(parent->ChildCount(), 0u);
    ExpectWorldAsBefore();
}

// The case name becomes part of the test name, so it must be unique within the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(EveryKind, ContentErrors, ::testing::ValuesIn(kSceneErrors),
                         [](const auto& param) { return std::string(param.param.name); });

class ContentFileErrors : public AssetTest {};

TEST_F(ContentFileErrors, BrokenFilesAndUnknownNamesAreReportedNotThrown) {
    // The JSON breaks off inside the array, so the file fails in the parser, before there is any
    // object to name.
    Write("scenes/Garbled.scene.json", R"({"objects": [)");
    Write("scenes/Extra.scene.json", R"({"objects": [], "lights": []})");
    // Has to exist before the `Instantiate` calls below, whose failure is visible in the log and
    // in the null result.
    engine::LogCapture log;
    try {
        Assets().LoadScene("Garbled");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "scenes/Garbled.scene.json");
        EXPECT_NE(e.Problem().find("not valid JSON"), std::string::npos);
    }
    try {
        Assets().LoadScene("Extra");
        FAIL();
    } catch (const ContentError& e) {
        // A stray key at the top level is named as the field itself, so a misspelt section is not
        // silently ignored.
        EXPECT_EQ(e.Field(), "lights");
    }
    EXPECT_EQ(Assets().Instantiate("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(log.Contains("unknown key \"NoSuchTemplate\"", engine::LogLevel::Error));
    EXPECT_EQ(Assets().Instantiate("../catalog"), nullptr);  // a path is never a name
    // Neither failed scene load may leave a scene or an object behind.
    EXPECT_TRUE(world.Scenes().size() == 1u && ObjectCount() == 0u);
}

// Needs no path, because each case is written to the same file and is expected under the same
// asset name.
struct AssetErrorCase {
    const char* name;
    const char* json;
    const char* field;
    const char* problem;
};
void PrintTo(const AssetErrorCase& c, std::ostream* os) { *os << c.name; }

// The first three entries fail on `$type` itself, the others on a field of a known type.
// `m_Upgrade` refers to a data asset by id and `m_Model` to content by address, so an unknown name
// gives a different message in each.
const AssetErrorCase kAssetErrors[] = {
    {"MissingType", R"({"m_Damage": 3})", "$type", "missing"},
    {"UnknownType", R"({"$type": "Blaster"})", "$type", "unknown type \"Blaster\""},
    {"NotADataAsset", R"({"$type": "Health"})", "$type", "not a data asset type"},
    {"UnknownField", R"({"$type": "WeaponStats", "m_Dmg": 3})", "m_Dmg", "unknown field"},
    {"WrongValueType", R"({"$type": "WeaponStats", "m_Damage": [3]})", "m_Damage", "expected an integer"},
    {"DanglingAsset", R"({"$type": "WeaponStats", "m_Upgrade": "Nope"})", "m_Upgrade", "dangling reference \"Nope\""},
    {"UnknownAddress", R"({"$type": "WeaponStats", "m_Model": "Weapon_Nope"})", "m_Model", "unknown addressable key"},
};

class DataAssetErrors : public AssetTest, public ::testing::WithParamInterface<AssetErrorCase> {};

TEST_P(DataAssetErrors, NameFileAssetAndFieldAndLoadNothing) {
    // The asset is asked for as `Bad`: the id is the file name without folder and extension.
    Write("assets/weapons/Bad.json", GetParam().json);
    try {
        Assets().LoadAssetChecked("Bad");
        FAIL() << "loaded a broken data asset";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "assets/weapons/Bad.json");
        EXPECT_EQ(e.ObjectPath(), "Bad");
        EXPECT_EQ(e.Field(), GetParam().field);
        EXPECT_NE(e.Problem().find(GetParam().problem), std::string::npos) << e.what();
    }
    engine::LogCapture log;
    // Asks again after the failed load: the second attempt must fail and log too, not hand out
    // something half-loaded from the first.
    EXPECT_EQ(Assets().Get<WeaponStats>("Bad"), nullptr);
    EXPECT_TRUE(log.Contains("assets/weapons/Bad.json", engine::LogLevel::Error));
    EXPECT_FALSE(Assets().IsAssetLoaded("Bad"));
    // An empty journal shows that the enable hook did not run for an asset that failed.
    EXPECT_TRUE(journal.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DataAssetErrors, ::testing::ValuesIn(kAssetErrors),
                         [](const auto& param) { return std::string(param.param.name); });

// `path` is empty when the problem belongs to the whole file and not to one entry; `field` is
// empty when no single field is to blame.
struct CatalogCase {
    const char* name;
    const char* json;
    const char* path;
    const char* field;
    const char* problem;
};
void PrintTo(const CatalogCase& c, std::ostream* os) { *os << c.name; }

// Each entry has exactly one fault, because the test accepts exactly one error. That is why
// BundledFileWithoutDigest still gives a size, BundleWithoutSource still declares its label and
// BundleWithoutLabel still has a source. Keep to this when adding a case.
const CatalogCase kCatalogErrors[] = {
    {"MissingFile", R"({"entries": {"Pistol": {"kind": "template"}}})", "entries/Pistol", "file", "missing"},
    {"BadKind", R"({"entries": {"Pistol": {"file": "templates/Pistol.json", "kind": "prefab"}}})", "entries/Pistol", "kind",
     "expected \"scene\""},
    {"EscapingPath", R"({"entries": {"Pistol": {"file": "../secrets.json", "kind": "template"}}})", "entries/Pistol", "file",
     "not a relative .json path"},
    {"SceneFileName", R"({"entries": {"Menu": {"file": "scenes/Menu.json", "kind": "scene"}}})", "entries/Menu", "file",
     ".scene.json"},
    {"UnknownEntryField", R"({"entries": {"Pistol": {"file": "templates/Pistol.json", "kind": "template", "bytes": 3}}})",
     "entries/Pistol", "bytes", "unknown field"},
    {"NegativeSize", R"({"entries": {"Pistol": {"file": "templates/Pistol.json", "kind": "template", "size": -3}}})",
     "entries/Pistol", "size", "size in bytes"},
    {"ShortDigest", R"({"entries": {"Pistol": {"file": "templates/Pistol.json", "kind": "template", "sha256": "abc"}}})",
     "entries/Pistol", "sha256", "64 hex digits"},
    {"BundledFileWithoutDigest",
     R"({"entries": {"Skin": {"file": "templates/Skin.json", "kind": "template", "size": 3}}, "labels": {"skins": ["Skin"]},
         "bundles": {"skins": {"source": "remote/skins"}}})",
     "entries/Skin", "sha256", "in bundle \"skins\""},
    {"LabelOfUnknownKey", R"({"entries": {}, "labels": {"weapons": ["Rifle"]}})", "labels", "weapons[0]", "unknown key \"Rifle\""},
    {"BundleWithoutLabel", R"({"bundles": {"skins": {"source": "remote/skins"}}})", "bundles/skins", "", "must be a label"},
    {"BundleWithoutSource", R"({"labels": {"skins": []}, "bundles": {"skins": {"startLevel": 4}}})", "bundles/skins", "source",
     "missing"},
    {"UnknownSection", R"({"entries": {}, "extras": 1})", "", "extras", "unknown section"},
    {"NotJson", R"({"entries": )", "", "", "not valid JSON"},
};

class CatalogErrors : public AssetTest, public ::testing::WithParamInterface<CatalogCase> {};

TEST_P(CatalogErrors, NameTheCatalogueEntryAndField) {
    Write("catalog.json", GetParam().json);
    std::vector<ContentError> errors;
    // This overload collects problems in the list, while the one without the list throws; both are
    // run on the same file so that they cannot drift apart.
    engine::ContentCatalog::Load(content, errors);
    // Guards the indexing below and also shows that one fault does not set off follow-up errors.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].File(), "catalog.json");
    EXPECT_EQ(errors[0].ObjectPath(), GetParam().path);
    EXPECT_EQ(errors[0].Field(), GetParam().field);
    EXPECT_NE(errors[0].Problem().find(GetParam().problem), std::string::npos) << errors[0].what();
    EXPECT_THROW(engine::ContentCatalog::Load(content), ContentError);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CatalogErrors, ::testing::ValuesIn(kCatalogErrors),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace assets_test
