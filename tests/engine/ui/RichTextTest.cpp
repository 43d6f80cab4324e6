/*
 * Checks the rich text parser on its own, then the measuring and placing of text that uses it. The
 * parser tests need no scene: they pass a string and a base style and inspect the list of runs,
 * where a new run starts at a style change, sprite or line break. The metrics tests put a text
 * component on a fixed rect and mostly compare sizes with each other, since the real widths depend
 * on the font.
 */
#include "UiTestScene.h"

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::ParseRichText;
using engine::RichTextOptions;
using engine::RichTextRun;

RichTextOptions Base(float size = 40.0f, Color color = Color::White()) {
    RichTextOptions o;
    o.base.size = size;
    o.base.color = color;
    return o;
}

TEST(RichText, SplitsStyledRunsAndRestoresStylesAtClosingTags) {
    // The closing tags are deliberately not nested: "d" has both the colour and the size, and "e"
    // keeps the size after the colour has ended. That gives one run for each letter.
    auto runs = ParseRichText("a<s>b</s><color=#FF000080>c<size=20>d</color>e</size>f", Base(40, {1, 1, 1, 0.5f}));
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FALSE(runs[0].style.strikethrough);
    EXPECT_TRUE(runs[1].style.strikethrough);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_NEAR(runs[2].style.color.r, 1.0f, 1e-6f);
    EXPECT_NEAR(runs[2].style.color.g, 0.0f, 1e-6f);
    EXPECT_NEAR(runs[2].style.color.a, 0.5f * 128.0f / 255.0f, 1e-4f);  // tag alpha × text alpha
    EXPECT_EQ(runs[3].style.size, 20.0f);
    // </color> closes the colour only; the size stays until </size>.
    EXPECT_EQ(runs[4].text, "e");
    EXPECT_EQ(runs[4].style.size, 20.0f);
    EXPECT_EQ(runs[4].style.color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(runs[5].style.size, 40.0f);
}

TEST(RichText, SizeTagsAreAbsoluteRelativeOrPercent) {
    struct Case {
        const char* tag;
        float size;
    };
    // Relative forms work from the base size of 40: +10 gives 50, 50% gives 20 and 1.5em gives 60.
    const Case cases[] = {{"<size=60>", 60}, {"<size=+10>", 50}, {"<size=-15>", 25}, {"<size=50%>", 20},
                          {"<size=\"72\">", 72}, {"<size=1.5em>", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto runs = ParseRichText(std::string(c.tag) + "x</size>y", Base(40));
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_FLOAT_EQ(runs[0].style.size, c.size);
        EXPECT_FLOAT_EQ(runs[1].style.size, 40.0f);
    }
}

TEST(RichText, HostileSizeTagsAreRefusedOrClampedToASaneSize) {
    struct Case {
        const char* tag;
        std::optional<float> size;  // nothing: the tag is refused and stays literal text
    };
    // Doubled signs, words and hex are refused, though C's strtof would read the last three.
    // Numbers that parse are clamped instead: 40 times 1e38 is beyond a float and ends at the
    // maximum, while 40 - 83 = -43 ends at 0.
    const Case cases[] = {{"<size=+-83>", {}},           {"<size=-+3>", {}},          {"<size=--3>", {}},
                          {"<size=1e38em>", engine::kMaxTextSize}, {"<size=1e38>", engine::kMaxTextSize}, {"<size=+1e38%>", engine::kMaxTextSize},
                          {"<size=-1e38>", 0.0f},        {"<size=-83>", 0.0f},        {"<size=inf>", {}},
                          {"<size=nan>", {}},            {"<size=0x10>", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto runs = ParseRichText(std::string(c.tag) + "x", Base(40));
        ASSERT_EQ(runs.size(), 1u);
        if (c.size) {
            EXPECT_EQ(runs[0].text, "x");
            EXPECT_FLOAT_EQ(runs[0].style.size, *c.size);
        } else {
            // A refused tag joins the text after it, so there is one run here too.
            EXPECT_EQ(runs[0].text, std::string(c.tag) + "x");
            EXPECT_FLOAT_EQ(runs[0].style.size, 40.0f);
        }
    }
}

TEST(RichText, SpritesBreaksUnknownTagsAndUpperCase) {
    auto runs = ParseRichText("x<sprite=3>\\ny\nz<wave>w<size=abc>", Base());
    // The runs are "x", the sprite, a break, "y", a break and the literal rest.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[1].sprite, 3);
    EXPECT_TRUE(runs[2].lineBreak);  // the two characters \ and n
    EXPECT_EQ(runs[3].text, "y");
    EXPECT_TRUE(runs[4].lineBreak);
    EXPECT_EQ(runs[5].text, "z<wave>w<size=abc>");  // unknown or malformed tags stay literal

    RichTextOptions upper = Base();
    upper.upperCase = true;
    // Upper case applies to the text, including letters outside ASCII, while the lower-case tag
    // still works.
    auto shout = ParseRichText("<color=#00ff00>élan</color> ok", upper);
    EXPECT_EQ(shout[0].text, "ÉLAN");
    EXPECT_EQ(shout[1].text, " OK");

    RichTextOptions plain = Base();
    plain.richText = false;
    EXPECT_EQ(ParseRichText("<s>a</s>", plain)[0].text, "<s>a</s>");
    EXPECT_EQ(engine::StripRichText("<b>Hi</b><sprite name=\"coin\">!"), "Hi!");
}

class TextMetricsTest : public dorvane_test::UiTestScene {
protected:
    // The rect is 400×100 with a centred pivot, so in its own space it runs from -200 to 200
    // across and -50 to 50 up. The alignment checks rely on these edges.
    engine::Text& MakeText(const std::string& s, float size = 36.0f) {
        auto& rect = Element("Text", {0, 0}, {400, 100});
        auto* text = rect.GetObject().AddComponent<engine::Text>();
        text->SetFontSize(size);
        text->SetText(s);
        return *text;
    }
};

TEST_F(TextMetricsTest, PreferredSizeFollowsTheTextAndItsSizeTags) {
    engine::Text& text = MakeText("Cash");
    // Without glyph data there are no real advances to compare, so the test is skipped rather than
    // failed.
    if (!text.GetFont()->HasGlyphData()) GTEST_SKIP() << "no TrueType font installed";
    const float cash = text.PreferredWidth();
    const float lineHeight = text.PreferredHeight();
    EXPECT_GT(cash, 0.0f);
    EXPECT_NEAR(lineHeight, text.GetFont()->LineHeight(36.0f), 1e-3f);

    text.SetText("Cash 100");
    EXPECT_GT(text.PreferredWidth(), cash);
    text.SetText("<size=72>Cash</size>");
    EXPECT_NEAR(text.PreferredWidth(), 2.0f * cash, 0.5f);
    EXPECT_NEAR(text.PreferredHeight(), 2.0f * lineHeight, 0.5f);
    text.SetText("<size=+36>Cash</size>");
    EXPECT_NEAR(text.PreferredWidth(), 2.0f * cash, 0.5f);
    text.SetText("Cash<sprite=0>");
    EXPECT_NEAR(text.PreferredWidth(), cash + lineHeight, 0.5f);  // a sprite is one line high and wide
    text.SetText("Cash\nCash");
    // The width is that of the widest line, not the sum of both.
    EXPECT_NEAR(text.PreferredWidth(), cash, 1e-3f);
    EXPECT_NEAR(text.PreferredHeight(), 2.0f * lineHeight, 1e-3f);
    text.SetText("iiii");
    const float narrow = text.PreferredWidth();
    text.SetText("WWWW");
    EXPECT_GT(text.PreferredWidth(), 2.0f * narrow);  // real glyph advances, not a fixed width
    text.SetCharacterSpacing(10.0f);                  // a tenth of the size after each inner character
    text.SetText("iiii");
    // Four letters have three gaps, each 3.6 at size 36, so 10.8 is added in all.
    EXPECT_NEAR(text.PreferredWidth(), narrow + 3 * 3.6f, 1e-3f);
    text.SetText("");
    EXPECT_EQ(text.PreferredWidth(), 0.0f);
}

TEST_F(TextMetricsTest, LayoutPlacesRunsByAlignment) {
    engine::Text& text = MakeText("ab<color=red>cd</color>");
    text.SetAlignment(engine::TextAlignment::Center);
    engine::TextLayout layout = text.Layout();
    ASSERT_EQ(layout.lines.size(), 1u);
    // This refers into the layout, so it must not be used once the layout is assigned again below;
    // the later checks go through the layout itself.
    const auto& runs = layout.lines[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].origin.x, -layout.width * 0.5f, 1e-3f);
    EXPECT_NEAR(runs[1].origin.x, runs[0].origin.x + runs[0].width, 1e-3f);
    EXPECT_EQ(runs[1].style.color, (Color{1, 0, 0, 1}));
    text.SetAlignment(engine::TextAlignment::TopRight);
    layout = text.Layout();
    EXPECT_NEAR(layout.lines[0].runs.back().origin.x + layout.lines[0].runs.back().width, 200.0f, 1e-3f);
    // Y points up, so the first baseline lies one ascent below the rect's top edge at 50.
    EXPECT_NEAR(layout.lines[0].baseline, 50.0f - layout.lines[0].ascent, 1e-3f);
}

}  // namespace
