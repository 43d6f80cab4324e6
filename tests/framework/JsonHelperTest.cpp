/*
 * Fixes the stored text format of JsonHelper and how it reads damaged text. A list is wrapped in
 * an object with one "Items" array, and reading returns whatever elements can be kept, with a
 * warning for what was lost instead of a failure. The exact strings matter because text already
 * stored has to stay readable.
 */
#include "framework/JsonHelper.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KorvaKit::Utilities::JsonHelper;
using Names = std::vector<std::string>;

TEST(JsonHelperTest, WritesTheExactCompactStoredText) {
    EXPECT_EQ(JsonHelper::ToJson(Names{"Scope_A", "Grip_B"}), R"({"Items":["Scope_A","Grip_B"]})");
    EXPECT_EQ(JsonHelper::ToJson(Names{}), R"({"Items":[]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{3, -1}), R"({"Items":[3,-1]})");
    EXPECT_EQ(JsonHelper::ToJson(Names{"a"}, true), "{\n    \"Items\": [\n        \"a\"\n    ]\n}");
}

TEST(JsonHelperTest, ReadsBackWhatItWrote) {
    // Quotes, a backslash and non-ASCII letters are the characters an escaping mistake would
    // change on the way out and back.
    const Names cases[] = {{"Scope_A", "Grip_B"}, {}, {"say \"hi\"", "back\\slash", "ünïcode"}};
    for (const Names& names : cases) EXPECT_EQ(JsonHelper::FromJson<std::string>(JsonHelper::ToJson(names)), names);
    // Unknown members beside "Items" are ignored.
    EXPECT_EQ(JsonHelper::FromJson<std::string>(R"({"Items":["x"],"Other":1})"), Names{"x"});
}

TEST(JsonHelperTest, InvalidUtf8IsReplacedRatherThanFailingTheWrite) {
    // The byte 0xff cannot occur in valid UTF-8. It comes back as the replacement character
    // U+FFFD, which is EF BF BD in UTF-8.
    const std::string text = JsonHelper::ToJson(Names{std::string("bad\xff")});
    EXPECT_EQ(JsonHelper::FromJson<std::string>(text), Names{"bad\xEF\xBF\xBD"});
}

TEST(JsonHelperTest, DamagedTextReadsAsWhatCanBeSavedWithAWarningNamingTheSource) {
    struct Case {
        const char* text;
        Names expected;
        const char* warning;  // null: quiet
    };
    // Empty text counts as an empty list and is quiet. Text cut off in the middle loses even its
    // complete first element, whereas one element of the wrong type is skipped alone and named by
    // its zero-based index.
    const Case cases[] = {
        {"", {}, nullptr},
        {"{\"Items\":[\"a\",", {}, "Rifle_AttachmentUnlocksStr: stored list is not JSON"},
        {"[\"a\"]", {}, "Rifle_AttachmentUnlocksStr: stored list has no \"Items\" member"},
        {"{\"Items\":\"a\"}", {}, "Rifle_AttachmentUnlocksStr: \"Items\" is not an array"},
        {"{\"Items\":[\"a\",5,\"b\"]}", {"a", "b"}, "Rifle_AttachmentUnlocksStr: Items[1]"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the check for an empty log is not upset by warnings from
        // the case before.
        engine::LogCapture log;
        EXPECT_EQ(JsonHelper::FromJson<std::string>(c.text, "Rifle_AttachmentUnlocksStr"), c.expected) << c.text;
        if (c.warning) EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning)) << c.text;
        else EXPECT_TRUE(log.Lines().empty()) << c.text;
    }
}

}  // namespace
