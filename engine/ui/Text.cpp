/*
 * Parses, wraps and measures a string, then places the result on demand. MeasureAt turns the text
 * into styled runs, breaks them with WrapRuns when it gets a wrap width, and sums them into lines;
 * Layout positions those lines in the rect by the alignment. The results sit in two mutable caches
 * that are checked against their inputs at each query, so a changed field needs no explicit
 * invalidation. References from Runs() and Measure() last only until the same cache is rebuilt.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// Lines refer to runs by index. runWidths has one entry for each run, 0 for a break, so the same
// index serves both vectors and they must grow together.
struct Text::Measured {
    struct Line {
        std::size_t firstRun = 0, runCount = 0;
        float width = 0.0f, height = 0.0f, ascent = 0.0f, descent = 0.0f;
    };
    std::vector<RichTextRun> runs;
    std::vector<float> runWidths;
    std::vector<Line> lines;
    float width = 0.0f;
    float height = 0.0f;
    float lineSpacing = 0.0f;  // pixels between lines
};

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("m_Text", &Text::m_Text);
    t.Field("m_Font", &Text::m_Font);
    t.Field("m_FontSize", &Text::m_FontSize);
    t.Field("m_Alignment", &Text::m_Alignment);
    t.Field("m_RichText", &Text::m_RichText);
    t.Field("m_CharacterSpacing", &Text::m_CharacterSpacing);
    t.Field("m_LineSpacing", &Text::m_LineSpacing);
    t.Field("m_UpperCase", &Text::m_UpperCase);
    t.Field("m_Strikethrough", &Text::m_Strikethrough);
    t.Field("m_Bold", &Text::m_Bold);
    t.Field("m_Italic", &Text::m_Italic);
    t.Field("m_WordWrap", &Text::m_WordWrap);
    t.Field("m_SpriteSheet", &Text::m_SpriteSheet);
}

// Defined here, after Measured is complete, because the caches hold it in a unique_ptr, whose
// destruction needs the full type.
Text::Text() = default;
Text::~Text() = default;

void Text::OnEnable() {
    Graphic::OnEnable();
    RectTransform::MarkLayoutChanged(*this);
}
void Text::OnDisable() {
    Graphic::OnDisable();
    RectTransform::MarkLayoutChanged(*this);
}

// A label set to what it shows already (a HUD counter each frame) costs nothing.
void Text::SetText(std::string text) {
    if (text == m_Text) return;
    m_Text = std::move(text);
    RectTransform::MarkLayoutChanged(*this);
}
void Text::SetFontSize(float size) { AssignLayoutValue(*this, m_FontSize, std::max(0.0f, size)); }
void Text::SetFontName(std::string name) {
    if (name == m_Font) return;
    m_Font = std::move(name);
    RectTransform::MarkLayoutChanged(*this);
}
void Text::SetRichText(bool on) { AssignLayoutValue(*this, m_RichText, on); }
void Text::SetCharacterSpacing(float spacing) { AssignLayoutValue(*this, m_CharacterSpacing, spacing); }
void Text::SetLineSpacing(float spacing) { AssignLayoutValue(*this, m_LineSpacing, spacing); }
void Text::SetUpperCase(bool on) { AssignLayoutValue(*this, m_UpperCase, on); }
// A strike leaves the measured size alone, so no layout is marked. The cache key includes it, so
// the next query still rebuilds the runs with the new style.
void Text::SetStrikethrough(bool on) { m_Strikethrough = on; }
void Text::SetBold(bool on) { AssignLayoutValue(*this, m_Bold, on); }
void Text::SetItalic(bool on) { AssignLayoutValue(*this, m_Italic, on); }
void Text::SetWordWrap(bool on) { AssignLayoutValue(*this, m_WordWrap, on); }

const std::shared_ptr<Font>& Text::GetFont() const {
    // Tied to the name and not to SetFontName, so a name written directly into the field also
    // loads its font on next use.
    if (!m_font || m_fontLoadedFor != m_Font) {
        m_font = FontLibrary::Get(m_Font);
        m_fontLoadedFor = m_Font;
    }
    return m_font;
}

Text::CacheKey Text::Key(float wrapWidth) const {
    return {m_Text, m_Font, m_FontSize, m_CharacterSpacing, m_LineSpacing, wrapWidth, GetColor(),
            m_RichText, m_UpperCase, m_Strikethrough, m_Bold, m_Italic};
}

// Compares field by field instead of building a Key, which would copy both strings on each query;
// the strings come last, after the cheap tests. A new field that affects the runs or their
// measures has to be added to CacheKey, Key and this test, or stale lines will be returned. The
// colour belongs here because the runs carry it; the alignment does not, as only Layout uses it.
bool Text::CacheMatches(const Cache& cache, float wrapWidth) const {
    const CacheKey& k = cache.key;
    return cache.measured && cache.valid && k.size == m_FontSize && k.spacing == m_CharacterSpacing &&
           k.lineSpacing == m_LineSpacing && k.wrapWidth == wrapWidth && k.color == GetColor() && k.rich == m_RichText &&
           k.upper == m_UpperCase && k.strike == m_Strikethrough && k.bold == m_Bold && k.italic == m_Italic &&
           k.text == m_Text && k.font == m_Font;
}

float Text::WrapWidth() const {
    // Zero stands for no wrapping, so a wrapping text whose rect has no width yet is measured as
    // unwrapped.
    if (!m_WordWrap) return 0.0f;
    const RectTransform* rect = GetRectTransform();
    return rect ? std::max(0.0f, rect->Rect().width) : 0.0f;
}

namespace {

// Spacing follows each character, the last one included, and kerning counts only between
// characters within the given text.
float StringWidth(const Font& font, std::string_view text, float size, float spacing) {
    float width = 0.0f;
    char32_t previous = 0;
    for (char32_t cp : DecodeUtf8(text)) {
        if (previous != 0) width += font.Kerning(previous, cp, size);
        width += font.Advance(cp, size) + spacing;
        previous = cp;
    }
    return width;
}

// Splits UTF-8 text into runs of spaces and runs of anything else.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // Runs one step past the end to emit the last token; the size test comes first, so text[i] is
    // not read there. "ab  c" gives "ab", two spaces, "c", and empty text gives no tokens.
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (text[i] == ' ') != (text[start] == ' ')) {
            out.push_back(text.substr(start, i - start));
            start = i;
        }
    return out;
}

// The length of the UTF-8 sequence that starts with this byte.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Breaks styled runs into lines no wider than `maxWidth`: at spaces (the spaces at the break go), and
// inside a word only when the word alone is wider than a line. Breaks come out as break runs, so the
// line measuring below treats them like authored ones.
std::vector<RichTextRun> WrapRuns(const std::vector<RichTextRun>& runs, const Font& font, float maxWidth, float spacingPercent) {
    std::vector<RichTextRun> out;
    float lineWidth = 0.0f;
    // False for the start of the text and after an authored break, so indentation written there is
    // kept.
    bool lineStart = true;  // at the start of a line a wrap made: its leading spaces go
    auto breakLine = [&](const TextStyle& style) {
        // Spaces left at the end of the line go with the break.
        while (!out.empty() && !out.back().lineBreak && !out.back().IsSprite()) {
            std::string& t = out.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) break;
            // A run that held only spaces is dropped whole, and trimming goes on into the run
            // before it until it meets visible text, a sprite or a break.
            out.pop_back();
        }
        RichTextRun br;
        br.style = style;
        br.lineBreak = true;
        out.push_back(std::move(br));
        lineWidth = 0.0f;
        lineStart = true;
    };
    for (const RichTextRun& run : runs) {
        const float size = run.style.size;
        const float spacing = spacingPercent * 0.01f * size;
        if (run.lineBreak) {
            out.push_back(run);
            lineWidth = 0.0f;
            lineStart = false;
            continue;
        }
        if (run.IsSprite()) {
            // A sprite is as wide as the line is high. MeasureAt uses the same formula, and the
            // two must agree or wrapped lines will not match their measured widths.
            const float w = font.LineHeight(size) + spacing;
            if (lineWidth > 0.0f && lineWidth + w > maxWidth) breakLine(run.style);
            out.push_back(run);
            lineWidth += w;
            lineStart = false;
            continue;
        }
        // Copies the style of the source run, so each part of a run split over several lines keeps
        // its look.
        RichTextRun piece = run;
        piece.text.clear();
        auto flush = [&] {
            if (!piece.text.empty()) out.push_back(piece);
            piece.text.clear();
        };
        for (std::string_view token : Tokens(run.text)) {
            const float w = StringWidth(font, token, size, spacing);
            if (token.front() == ' ') {
                // Spaces are added without a width test: they may run past the edge, and breakLine
                // trims them if a break follows.
                if (lineStart) continue;
                piece.text += token;
                lineWidth += w;
                continue;
            }
            // At width 100, a word of 50, a space of 10 and another word of 50 make 110, so the
            // second word moves down and the space goes. On an empty line the test is skipped, as
            // a break there would gain nothing.
            if (lineWidth > 0.0f && lineWidth + w > maxWidth) {
                // The flush has to come before breakLine, which trims the end of `out` and would
                // otherwise miss the spaces still held in `piece`.
                flush();
                breakLine(run.style);
            }
            if (w <= maxWidth) {
                piece.text += token;
                lineWidth += w;
                lineStart = false;
                continue;
            }
            // A word wider than a line: broken where it no longer fits, at least one character a line.
            for (std::size_t i = 0; i < token.size();) {
                // Whole UTF-8 sequences are kept together, and the minimum stops a sequence cut
                // short at the end of the token from reading past it.
                const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(token[i])), token.size() - i);
                const std::string_view glyph = token.substr(i, n);
                const float gw = StringWidth(font, glyph, size, spacing);
                // With a width of 100 and five characters of 30, three fit (90), the fourth would
                // reach 120 and starts a new line, and later words continue after the remaining
                // 60.
                if (lineWidth > 0.0f && lineWidth + gw > maxWidth) {
                    flush();
                    breakLine(run.style);
                }
                piece.text += glyph;
                lineWidth += gw;
                lineStart = false;
                i += n;
            }
        }
        flush();
    }
    return out;
}

}  // namespace

const Text::Measured& Text::Measure() const { return MeasureAt(WrapWidth()); }

const Text::Measured& Text::MeasureAt(float wrapWidth) const {
    // A layout pass asks a wrapping text for both its unwrapped width and its wrapped height. With
    // a single slot each query would evict the other and measure again; a text without wrapping
    // has one result and needs only m_cache.
    Cache& cache = wrapWidth > 0.0f ? m_cache : (m_WordWrap ? m_unwrappedCache : m_cache);
    if (CacheMatches(cache, wrapWidth)) return *cache.measured;
    CacheKey key = Key(wrapWidth);
    const Font& font = *GetFont();
    auto measured = std::make_unique<Measured>();

    RichTextOptions options;
    options.base.size = m_FontSize;
    options.base.color = GetColor();
    options.base.strikethrough = m_Strikethrough;
    options.base.bold = m_Bold;
    options.base.italic = m_Italic;
    options.richText = m_RichText;
    options.upperCase = m_UpperCase;
    measured->runs = ParseRichText(m_Text, options);
    if (wrapWidth > 0.0f) measured->runs = WrapRuns(measured->runs, font, wrapWidth, m_CharacterSpacing);

    Measured::Line line;
    float trailingSpacing = 0.0f;
    // Closes the line before `nextRun`. A break run counts as part of the line it ends, so Layout
    // has to skip it.
    auto finishLine = [&](std::size_t nextRun, float emptySize) {
        line.runCount = nextRun - line.firstRun;
        // Spacing after the last character is not part of the visible width. At size 20 and
        // spacing 10 it is 2 units, so three characters with an advance of 10 make 36, less 2,
        // which is 34.
        line.width = std::max(0.0f, line.width - trailingSpacing);
        if (line.height <= 0.0f) {  // no visible run: the line keeps the height of its size
            line.height = font.LineHeight(emptySize);
            line.ascent = font.Ascent(emptySize);
            line.descent = font.Descent(emptySize);
        }
        measured->lines.push_back(line);
        line = Measured::Line();
        line.firstRun = nextRun;
        trailingSpacing = 0.0f;
    };
    for (std::size_t i = 0; i < measured->runs.size(); ++i) {
        const RichTextRun& run = measured->runs[i];
        const float size = run.style.size;
        // Must stay the same formula as in WrapRuns, which receives the same percentage.
        const float spacing = m_CharacterSpacing * 0.01f * size;
        float width = 0.0f;
        if (run.lineBreak) {
            measured->runWidths.push_back(0.0f);
            finishLine(i + 1, size);
            continue;
        }
        if (run.IsSprite()) {
            width = font.LineHeight(size) + spacing;
            trailingSpacing = spacing;
        } else {
            char32_t previous = 0;
            for (char32_t cp : DecodeUtf8(run.text)) {
                if (previous != 0) width += font.Kerning(previous, cp, size);
                width += font.Advance(cp, size) + spacing;
                previous = cp;
            }
            if (!run.text.empty()) trailingSpacing = spacing;
        }
        measured->runWidths.push_back(width);
        line.width += width;
        line.height = std::max(line.height, font.LineHeight(size));
        line.ascent = std::max(line.ascent, font.Ascent(size));
        // Descents are negative, so the deepest one is the minimum.
        line.descent = std::min(line.descent, font.Descent(size));
    }
    const bool endsWithBreak = !measured->runs.empty() && measured->runs.back().lineBreak;
    // Three cases still need a line: runs left after the last break, a text that ends in a break
    // (an empty line follows it), and a text with no runs at all, so there is at least one line.
    if (measured->runs.size() > line.firstRun || endsWithBreak || measured->lines.empty())
        finishLine(measured->runs.size(), measured->runs.empty() ? m_FontSize : measured->runs.back().style.size);

    measured->lineSpacing = m_LineSpacing * 0.01f * m_FontSize;
    for (const Measured::Line& l : measured->lines) {
        measured->width = std::max(measured->width, l.width);
        measured->height += l.height;
    }
    // Spacing goes between lines only. Three lines of 40 with a spacing of 25 at size 36 give 120
    // + 2 * 9 = 138.
    if (measured->lines.size() > 1) measured->height += measured->lineSpacing * static_cast<float>(measured->lines.size() - 1);
    // An empty text takes no room in a layout, though its single line keeps its height in `lines`.
    if (m_Text.empty()) measured->width = measured->height = 0.0f;

    cache.measured = std::move(measured);
    cache.key = std::move(key);
    cache.valid = true;
    return *cache.measured;
}

const std::vector<RichTextRun>& Text::Runs() const { return Measure().runs; }
float Text::PreferredWidth() const { return MeasureAt(0.0f).width; }
float Text::PreferredHeight() const { return Measure().height; }

TextLayout Text::Layout() const {
    const Measured& m = Measure();
    const RectTransform* rect = GetRectTransform();
    UiRect area = rect ? rect->Rect() : UiRect();
    // The enum counts row by row, three to a row: Right is 5, so column 2 and row 1.
    const int column = static_cast<int>(m_Alignment) % 3;
    const int row = static_cast<int>(m_Alignment) / 3;

    TextLayout out;
    out.width = m.width;
    out.height = m.height;
    // The top edge of the first line, with y pointing up. For the bottom row the block starts its
    // own height above YMin, so the last line ends on that edge.
    float top = row == 0 ? area.YMax() : row == 1 ? area.Center().y + m.height * 0.5f : area.YMin() + m.height;
    for (const Measured::Line& l : m.lines) {
        TextLine line;
        line.width = l.width;
        line.height = l.height;
        line.ascent = l.ascent;
        line.descent = l.descent;
        line.baseline = top - l.ascent;
        // Each line is aligned by its own width, not by that of the widest line.
        float x = column == 0 ? area.XMin() : column == 1 ? area.Center().x - l.width * 0.5f : area.XMax() - l.width;
        for (std::size_t i = l.firstRun; i < l.firstRun + l.runCount; ++i) {
            const RichTextRun& source = m.runs[i];
            if (source.lineBreak) continue;
            TextRun run;
            run.text = source.text;
            run.style = source.style;
            run.sprite = source.sprite;
            run.spriteName = source.spriteName;
            run.origin = {x, line.baseline};
            run.width = m.runWidths[i];
            // Run widths include the trailing spacing that the line width leaves out, so a
            // right-aligned line ends with its last character's advance at the edge.
            x += run.width;
            line.runs.push_back(std::move(run));
        }
        out.lines.push_back(std::move(line));
        // With top 50, ascent 30, height 40 and spacing 5, this line's baseline is at 20 and the
        // next line starts at 5.
        top -= l.height + m.lineSpacing;
    }
    return out;
}

const std::string& Text::SpriteAt(int index) const {
    static const std::string none;
    // A negative index or one past the end gives the shared empty string, which is static because
    // a reference is returned.
    return index >= 0 && index < static_cast<int>(m_SpriteSheet.size()) ? m_SpriteSheet[static_cast<std::size_t>(index)] : none;
}

}  // namespace engine
