// Word wrap: lines break at the rect's width at spaces, a word wider than a line breaks where it no
// longer fits, and the preferred height follows the lines, so a layout gives a wrapped text its height.
#include "UiTestScene.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::RectAxis;

class WordWrapTest : public dorvane_test::UiTestScene {
protected:
    engine::Text& Label(const std::string& text, float width) {
        auto& rect = Element("Label", {0, 0}, {width, 400});
        auto* label = rect.GetObject().AddComponent<engine::Text>();
        label->SetFontSize(20);
        label->SetRichText(false);
        label->SetText(text);
        label->SetWordWrap(true);
        return *label;
    }
    // The width of a string on one line at the label's settings.
    float WidthOf(const std::string& text) {
        auto& rect = Element("Probe", {0, 0}, {10, 10});
        auto* probe = rect.GetObject().AddComponent<engine::Text>();
        probe->SetFontSize(20);
        probe->SetRichText(false);
        probe->SetText(text);
        return probe->PreferredWidth();
    }
    static std::vector<std::string> Lines(const engine::Text& text) {
        std::vector<std::string> out;
        for (const engine::TextLine& line : text.Layout().lines) {
            std::string s;
            for (const engine::TextRun& run : line.runs) s += run.text;
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(WordWrapTest, LinesBreakAtSpacesWithinTheWidth) {
    const float twoWords = WidthOf("alpha beta");
    const float widestWord = std::max({WidthOf("alpha"), WidthOf("beta"), WidthOf("gamma")});
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"alpha beta gamma", twoWords + 1.0f, {"alpha beta", "gamma"}},      // the space at the break goes
        {"alpha beta gamma", widestWord + 1.0f, {"alpha", "beta", "gamma"}},
        {"alpha   beta", WidthOf("alpha") + 1.0f, {"alpha", "beta"}},         // a run of spaces too
        {"alpha\nbeta gamma", 10000.0f, {"alpha", "beta gamma"}},            // authored breaks stay
        {"alpha beta", 10000.0f, {"alpha beta"}},
    };
    for (const Case& c : cases) {
        engine::Text& label = Label(c.text, c.width);
        EXPECT_EQ(Lines(label), c.lines) << c.text << " at " << c.width;
        for (const engine::TextLine& line : label.Layout().lines) EXPECT_LE(line.width, c.width + 0.01f) << c.text;
        label.GetObject().SetActive(false);
    }
}

TEST_F(WordWrapTest, AWordWiderThanTheLineBreaksWhereItNoLongerFits) {
    const std::string word = "abcdefghijklmnopqrstuvwxyz";
    const float width = WidthOf(word) / 3.0f;
    engine::Text& label = Label("go " + word, width);
    const std::vector<std::string> lines = Lines(label);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "go");
    std::string joined;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_FALSE(lines[i].empty());
        joined += lines[i];
    }
    EXPECT_EQ(joined, word);
    for (const engine::TextLine& line : label.Layout().lines) EXPECT_LE(line.width, width + 0.01f);

    // Narrower than one letter: a letter a line, never an empty line or a lost letter.
    engine::Text& narrow = Label("abc", 1.0f);
    EXPECT_EQ(Lines(narrow), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(WordWrapTest, PreferredHeightFollowsTheWrappedLinesInALayout) {
    const float lineHeight = [&] {
        engine::Text& one = Label("alpha", 10000.0f);
        const float h = one.PreferredHeight();
        one.GetObject().SetActive(false);
        return h;
    }();
    engine::Text& free = Label("alpha beta gamma", 10000.0f);
    const float unwrappedWidth = free.PreferredWidth();
    free.GetObject().SetActive(false);

    // A column one word wide whose child heights follow their preferred heights.
    const float widestWord = std::max({WidthOf("alpha"), WidthOf("beta"), WidthOf("gamma")});
    auto& column = Element("Column", {0, 0}, {widestWord + 1.0f, 600});
    auto* group = column.GetObject().AddComponent<engine::VerticalLayoutGroup>();
    group->SetChildControlSize(true, true);
    group->SetChildForceExpand(true, false);
    auto& labelRect = Element("Wrapped", {0, 0}, {10, 10}, &column.GetObject());
    auto* text = labelRect.GetObject().AddComponent<engine::Text>();
    text->SetFontSize(20);
    text->SetRichText(false);
    text->SetText("alpha beta gamma");
    text->SetWordWrap(true);
    Frame();
    EXPECT_EQ(Lines(*text).size(), 3u);
    EXPECT_NEAR(labelRect.Height(), 3.0f * lineHeight, 0.5f);
    EXPECT_NEAR(text->PreferredWidth(), unwrappedWidth, 0.01f);  // the width a layout may grow it to

    // Wider: fewer lines, and the layout follows at the next pass.
    column.SetSizeDelta({10000.0f, 600.0f});
    Frame();
    EXPECT_EQ(Lines(*text).size(), 1u);
    EXPECT_NEAR(labelRect.Height(), lineHeight, 0.5f);
}

}  // namespace
