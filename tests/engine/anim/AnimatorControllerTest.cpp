/*
 * Checks that a faulty controller is refused with an error that leads its author to the mistake.
 * Each table case is a small controller with one fault, and the shared test expects loading to
 * throw a ContentError naming the file, the field and the problem. A last test does the same for
 * files on disk that are absent or cut short.
 */
#include "AnimTestSupport.h"

#include <string>

namespace {

struct BadCase {
    const char* label;
    const char* json;
    const char* field;    // expected in the error
    const char* problem;  // expected in the error
};

class ControllerValidation : public ::testing::TestWithParam<BadCase> {
protected:
    ControllerValidation() { engine::RegisterAnimTypes(); }
};

TEST_P(ControllerValidation, NamesTheFileAndField) {
    const BadCase& c = GetParam();
    try {
        // The controller is dropped at once; validation has to happen during loading, before an
        // Animator ever uses it.
        animtest::Controller(c.json);
        FAIL() << c.label << ": accepted";
    } catch (const engine::ContentError& e) {
        std::string what = e.what();
        EXPECT_EQ(e.File(), "test.controller.json") << what;
        // Field and problem are matched as parts of the message, so a case may give just the tail
        // of a path: "m_Conditions[0].m_Mode" is found inside the full path through layer and
        // transition.
        EXPECT_NE(what.find(c.field), std::string::npos) << c.label << ": " << what;
        EXPECT_NE(what.find(c.problem), std::string::npos) << c.label << ": " << what;
    }
}

// Joins adjacent string literals into one document, so body must itself be a literal holding the
// layer's remaining members; the comma before it and the closing brackets after it come from here.
// The parameters Go and N are there for cases that need a declared parameter of a particular type.
#define LAYER(body) R"({"m_Parameters": [{"m_Name": "Go", "m_Type": "Trigger"}, {"m_Name": "N", "m_Type": "Int"}], "m_Layers": [{"m_Name": "Base", )" body "}]}"

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerValidation,
    ::testing::Values(
        BadCase{"no layers", R"({"m_Layers": []})", "m_Layers", "at least one layer"},
        BadCase{"unknown target", LAYER(R"("m_States": [{"m_Name": "A"}], "m_Transitions": [{"m_From": "A", "m_To": "Z", "m_HasExitTime": true}])"),
                "m_Layers[0].m_Transitions[0].m_To", "no state named \"Z\""},
        BadCase{"unknown parameter", LAYER(R"("m_States": [{"m_Name": "A"}], "m_Transitions": [{"m_From": "*", "m_To": "A", "m_Conditions": [{"m_Parameter": "Hit"}]}])"),
                "m_Conditions[0].m_Parameter", "no parameter named \"Hit\""},
        BadCase{"mode of another kind", LAYER(R"("m_States": [{"m_Name": "A"}], "m_Transitions": [{"m_From": "*", "m_To": "A", "m_Conditions": [{"m_Parameter": "N", "m_Mode": "If"}]}])"),
                "m_Conditions[0].m_Mode", "does not apply to Int"},
        BadCase{"no condition, no exit time", LAYER(R"("m_States": [{"m_Name": "A"}, {"m_Name": "B"}], "m_Transitions": [{"m_From": "A", "m_To": "B"}])"),
                "m_Transitions[0].m_Conditions", "conditions or an exit time"},
        BadCase{"zero length", LAYER(R"("m_States": [{"m_Name": "A", "m_Length": 0}])"), "m_States[0].m_Length", "above 0"},
        BadCase{"event out of range", LAYER(R"("m_States": [{"m_Name": "A", "m_Events": [{"m_FunctionName": "F", "m_NormalizedTime": 1.5}]}])"),
                "m_Events[0].m_NormalizedTime", "within 0..1"},
        BadCase{"curve on a trigger", LAYER(R"("m_States": [{"m_Name": "A", "m_Curves": [{"m_ParameterName": "Go", "m_Curve": [[0, 1]]}]}])"),
                "m_Curves[0].m_ParameterName", "not a Float parameter"},
        BadCase{"duplicate state", LAYER(R"("m_States": [{"m_Name": "A"}, {"m_Name": "A"}])"), "m_States[1].m_Name", "declared twice"},
        BadCase{"unknown behaviour", LAYER(R"("m_States": [{"m_Name": "A", "m_Behaviours": [{"$type": "NoSuchHook"}]}])"),
                "m_Behaviours[0]", "unknown behaviour type"},
        BadCase{"wrong value kind", LAYER(R"("m_States": [{"m_Name": "A", "m_Loop": "yes"}])"), "m_Loop", "a boolean"},
        BadCase{"unknown field", LAYER(R"("m_States": [{"m_Name": "A", "m_Lenght": 2}])"), "m_Lenght", "unknown field"}),
    [](const auto& param) {
        // GoogleTest accepts just letters, digits and underscores in these names, so "no layers"
        // becomes "no_layers". Labels must stay distinct after the replacement, since duplicate
        // names are refused.
        std::string name = param.param.label;
        // The cast matters because std::isalnum is undefined for negative char values other than
        // EOF.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(AnimatorControllerFile, MissingAndCorruptFilesAreContentErrors) {
    EXPECT_THROW(engine::AnimatorController::LoadFile("/nonexistent/arms.controller.json"), engine::ContentError);
    const std::string path = ::testing::TempDir() + "corrupt.controller.json";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("{\"m_Layers\": [", f);
        // Closing flushes the text to disk, so the loader finds the truncated JSON and not an
        // empty file.
        std::fclose(f);
    }
    try {
        engine::AnimatorController::LoadFile(path);
        FAIL();
    } catch (const engine::ContentError& e) {
        // LoadFile reports the path it was given, where Load reports the name passed next to the
        // JSON.
        EXPECT_EQ(e.File(), path);
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos);
    }
}

}  // namespace
