#pragma once
// Text: a string drawn in a font at a size and colour, aligned in its rect, with optional rich-text tags
// (see RichText.h), extra character spacing and an upper-case switch. Layout() gives the lines and
// styled runs with their positions for the renderer; the preferred size is the size of that layout, so
// a text drives layout groups and content size fitters. Lines break at line breaks and, with word wrap
// on, at the rect's width: at spaces, a word longer than the width broken where it no longer fits. The
// preferred width stays the unwrapped one and the preferred height is the height at the current width,
// so a layout (which sizes widths before heights) gives a wrapped text the height its lines need.
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RichText.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextAlignment {
    TopLeft = 0, Top = 1, TopRight = 2,
    Left = 3, Center = 4, Right = 5,
    BottomLeft = 6, Bottom = 7, BottomRight = 8,
};

// A run placed in the text's rect space (origin at the pivot, y up).
struct TextRun {
    std::string text;
    TextStyle style;
    int sprite = -1;
    std::string spriteName;
    Vec2 origin{0.0f};  // the run's start on the baseline
    float width = 0.0f;
    bool IsSprite() const { return sprite >= 0 || !spriteName.empty(); }
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0.0f;
    float height = 0.0f;    // the tallest run's line height
    float ascent = 0.0f;    // above the baseline
    float descent = 0.0f;   // below the baseline (negative)
    float baseline = 0.0f;  // y in rect space
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // all lines with their spacing
};

class Text : public Graphic, public ILayoutElement {
    DORVANE_OBJECT(Text, Graphic)

public:
    static void Reflect(TypeBuilder<Text>& t);
    Text();
    ~Text() override;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size);
    const std::string& FontName() const { return m_Font; }
    void SetFontName(std::string name);
    TextAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(TextAlignment alignment) { m_Alignment = alignment; }
    bool RichText() const { return m_RichText; }
    void SetRichText(bool on);
    // Extra space after each character, in hundredths of the character's font size.
    float CharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(float spacing);
    // Extra space between lines, in hundredths of the font size.
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    bool UpperCase() const { return m_UpperCase; }
    void SetUpperCase(bool on);
    bool Strikethrough() const { return m_Strikethrough; }
    void SetStrikethrough(bool on);
    bool Bold() const { return m_Bold; }
    void SetBold(bool on);
    bool Italic() const { return m_Italic; }
    void SetItalic(bool on);
    bool WordWrap() const { return m_WordWrap; }
    // The sprite ids that `<sprite=N>` shows, by N; an index without an id draws nothing.
    const std::vector<std::string>& SpriteSheet() const { return m_SpriteSheet; }
    void SetSpriteSheet(std::vector<std::string> sprites) { m_SpriteSheet = std::move(sprites); }
    const std::string& SpriteAt(int index) const;
    void SetWordWrap(bool on);

    const std::shared_ptr<Font>& GetFont() const;
    // The styled runs before placement (colours already combine the text's colour).
    const std::vector<RichTextRun>& Runs() const;
    // Lines and runs placed in the current rect by the alignment.
    TextLayout Layout() const;
    float PreferredWidth() const;
    float PreferredHeight() const;

    void OnEnable() override;
    void OnDisable() override;

    // layout
    float MinSize(RectAxis) const override { return 0.0f; }
    float PreferredSize(RectAxis axis) const override {
        return axis == RectAxis::Horizontal ? PreferredWidth() : PreferredHeight();
    }

private:
    struct Measured;
    // The lines at a wrap width (0: no wrapping).
    const Measured& Measure() const;
    const Measured& MeasureAt(float wrapWidth) const;
    float WrapWidth() const;

    std::string m_Text;
    std::string m_Font;
    float m_FontSize = 36.0f;
    TextAlignment m_Alignment = TextAlignment::TopLeft;
    bool m_RichText = true;
    float m_CharacterSpacing = 0.0f;
    float m_LineSpacing = 0.0f;
    bool m_UpperCase = false;
    bool m_Strikethrough = false;
    bool m_Bold = false;
    bool m_Italic = false;
    bool m_WordWrap = false;
    std::vector<std::string> m_SpriteSheet;

    // Cache of the measured lines, checked against what it was built from: content may also change
    // the fields directly (loading, copying).
    struct CacheKey {
        std::string text, font;
        float size = 0, spacing = 0, lineSpacing = 0, wrapWidth = 0;
        Color color;
        bool rich = false, upper = false, strike = false, bold = false, italic = false;
        friend bool operator==(const CacheKey&, const CacheKey&) = default;
    };
    struct Cache {
        bool valid = false;
        CacheKey key;
        std::unique_ptr<Measured> measured;
    };
    CacheKey Key(float wrapWidth) const;
    bool CacheMatches(const Cache& cache, float wrapWidth) const;
    mutable std::shared_ptr<Font> m_font;
    mutable std::string m_fontLoadedFor = "\x01";  // never a real name, so the first use loads
    mutable Cache m_cache;           // at the current wrap width
    mutable Cache m_unwrappedCache;  // the preferred width of a wrapping text
};

}  // namespace engine
