// Rich text: any string parses into runs whose sizes are finite and within the clamp.
#include "engine/ui/RichText.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    engine::RichTextOptions options;
    // Three bits of the first byte set the options: a value of 5 (binary 101) turns rich text off,
    // leaves upper case off and picks base size 12.
    options.richText = (data[0] & 1) == 0;
    options.upperCase = (data[0] & 2) != 0;
    options.base.size = (data[0] & 4) ? 12.0f : 36.0f;
    const std::string_view text = dorvane_fuzz::AsText(data + 1, size - 1);
    for (const engine::RichTextRun& run : engine::ParseRichText(text, options)) {
        const float s = run.style.size;
        // NaN compares false against both bounds, so it needs the isfinite test; 0 and
        // kMaxTextSize themselves are allowed.
        if (!std::isfinite(s) || s < 0.0f || s > engine::kMaxTextSize)
            dorvane_fuzz::Broken("a run has size " + std::to_string(s));
    }
    (void)engine::StripRichText(text);
    return 0;
}
