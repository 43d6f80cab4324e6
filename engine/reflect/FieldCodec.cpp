/*
 * Holds the non-template part of the field codecs: the wording of their error messages, type name
 * demangling and the colour codec. Bad input ends in LoadContext::Fail, which throws, so the code
 * after a failed check can rely on the value having passed it.
 */
#include "engine/reflect/FieldCodec.h"

#include <cstdio>
#include <fmt/format.h>
#include <cxxabi.h>

#include "engine/reflect/Reflect.h"

namespace engine {
namespace detail {

std::string JsonKind(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

// Floats are shown with six significant digits, so 0.1234567 appears as 0.123457; integers keep
// all their digits up to the clip limit.
std::string NumberText(const Json& value) {
    if (value.is_number_float()) return fmt::format("{:g}", value.get<double>());
    return ClipForMessage(value.dump());
}

std::string EnumNameList(const std::vector<std::pair<std::string, int>>& entries) {
    std::string out;
    for (const auto& entry : entries) out += (out.empty() ? "" : ", ") + entry.first;
    return ClipForMessage(out.empty() ? std::string("none") : out, 200);
}

void WrongKind(LoadContext& ctx, const char* expected, const Json& value) {
    ctx.Fail(std::string("expected ") + expected + ", got " + JsonKind(value));
}

// The demangler allocates its result with malloc, hence the free; if it fails, the mangled name is
// used instead.
std::string DemangledName(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && text) ? text : mangled;
    std::free(text);
    return out;
}

}  // namespace detail

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void FieldCodec<Color>::Read(const Json& v, Color& out, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("colour " + QuoteForMessage(s) + " is not #RRGGBB or #RRGGBBAA");
        float parts[4] = {1, 1, 1, 1};
        // Each step reads the two digits after offset i. Seven characters give i = 0, 2, 4 and
        // leave alpha at 1; nine add i = 6 for alpha. "#FF8000" yields 255, 128, 0, stored as 1,
        // about 0.502 and 0.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]);
            int lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) ctx.Fail("colour " + QuoteForMessage(s) + " has a bad hex digit");
            parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        // Assigned only once every digit has passed, so a bad colour leaves the old value in
        // place.
        out = {parts[0], parts[1], parts[2], parts[3]};
        return;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float parts[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) parts[i] = detail::ReadFinite<float>(v[i], ctx, "colour component " + std::to_string(i));
        out = {parts[0], parts[1], parts[2], parts[3]};
        return;
    }
    // Also reached by arrays of any length other than 3 or 4.
    detail::WrongKind(ctx, "a colour", v);
}

// Always writes four floats, even for a colour read from hex, since two hex digits per channel
// would round other values.
Json FieldCodec<Color>::Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

}  // namespace engine
