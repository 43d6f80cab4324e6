#pragma once
// The first and the maximum level number a screen shows for a weapon or a character. Content writes it
// as [first, max].
#include "engine/reflect/FieldCodec.h"

namespace Dorvane::Data {

struct LevelRange {
    int x = 1;
    int y = 2;
    friend bool operator==(const LevelRange&, const LevelRange&) = default;
};

}  // namespace Dorvane::Data

namespace engine {

template <>
struct FieldCodec<Dorvane::Data::LevelRange, void> {
    static void Read(const Json& v, Dorvane::Data::LevelRange& out, LoadContext& ctx) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
            ctx.Fail("expected [first, max] as two integers, got " + detail::JsonKind(v));
        out.x = v[0].get<int>();
        out.y = v[1].get<int>();
    }
    static Json Write(const Dorvane::Data::LevelRange& v) { return Json::array({v.x, v.y}); }
};

}  // namespace engine
