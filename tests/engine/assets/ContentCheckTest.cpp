// A data asset's own checks run as it loads: each problem is a reported content error (which stops a
// run), and `ValidateContent` lists the same problems without running a hook.
#include "AssetTestSupport.h"

#include "engine/assets/ValidateContent.h"
#include "engine/reflect/ReportedContentErrors.h"

namespace assets_test {
namespace {

// The default of 1 passes its own check, so a file that leaves out `m_Rounds` is still valid.
class Magazine : public DataAsset {
    DORVANE_OBJECT(Magazine, DataAsset)
public:
    int m_Rounds = 1;
    static void Reflect(TypeBuilder<Magazine>& t) { t.Field("m_Rounds", &Magazine::m_Rounds); }
    // Appends to the caller's list instead of throwing, so finding a problem does not itself stop
    // the load: 0 adds one entry, 1 adds none.
    void CheckContent(std::vector<engine::ContentError>& problems) const override {
        if (m_Rounds <= 0) problems.push_back(Problem("m_Rounds", "a magazine holds at least one round"));
    }
};

TEST_F(AssetTest, ADataAssetsOwnCheckAndABrokenAssetAreReportedAndValidateListsThem) {
    (void)engine::TypeOf<Magazine>();
    // `loads` and `reported` are separate because a failed check and a failed load differ: Empty
    // is reported and still returned, Bent is reported and comes back null.
    struct Case {
        const char* id;
        const char* text;
        bool loads;
        const char* reported;  // empty: nothing reported
    };
    const Case cases[] = {
        {"Full", R"({"$type": "Magazine", "m_Rounds": 30})", true, ""},
        {"Empty", R"({"$type": "Magazine", "m_Rounds": 0})", true, "assets/Empty.json: Empty.m_Rounds: a magazine holds at least one round"},
        {"Bent", R"({"$type": "Magazine", "m_Rounds": 1e10})", false, "m_Rounds: value 1e+10 is outside"},
    };
    // The catalogue has no entries, so the ids below are found through the file names under
    // `assets/`.
    Write("catalog.json", R"({"entries": {}})");
    for (const Case& c : cases) Write(std::string("assets/") + c.id + ".json", c.text);
    for (const Case& c : cases) {
        // The list of reported errors keeps growing from case to case, so each case is judged by
        // how much it adds.
        const std::size_t before = engine::ReportedContentErrors().size();
        DataAsset* asset = Assets().GetAsset(c.id);
        EXPECT_EQ(asset != nullptr, c.loads) << c.id;
        const auto& reported = engine::ReportedContentErrors();
        if (std::string(c.reported).empty()) {
            EXPECT_EQ(reported.size(), before) << c.id;
        } else {
            // Requires exactly one new entry before `back()` is read, so the text compared belongs
            // to this case.
            ASSERT_EQ(reported.size(), before + 1) << c.id;
            EXPECT_NE(std::string(reported.back().what()).find(c.reported), std::string::npos) << reported.back().what();
        }
    }
    std::string listed;
    // The messages are joined into one string, so the checks below do not depend on the order in
    // which files are visited.
    for (const engine::ContentError& e : engine::ValidateContent(content)) listed += std::string(e.what()) + "\n";
    EXPECT_NE(listed.find("Empty.m_Rounds: a magazine holds at least one round"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Bent.json"), std::string::npos) << listed;
    // The sound asset must not be mentioned at all, neither by id nor by file name.
    EXPECT_EQ(listed.find("Full"), std::string::npos) << listed;
}

}  // namespace
}  // namespace assets_test
