#pragma once
// How a field's value reads from and writes to JSON. Specialise FieldCodec<T> for new value kinds;
// records (plain structs with a static Reflect) and enums registered with RegisterEnum work as they are.
#include "engine/base/Math.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeInfo.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <typename T, typename = void>
struct FieldCodec;

// While cloning a live tree: the clone of an original object or component, or the original itself when
// it lies outside the cloned tree.
class ObjectRemap {
public:
    virtual ~ObjectRemap() = default;
    virtual Object* Map(Object* original) const = 0;
};

namespace detail {
// Codecs of values that can hold live references give `static bool HoldsReferences()` and
// `static void Remap(T&, const ObjectRemap&)`; every other value is copied as it is.
template <typename T>
concept RemapsReferences = requires(T& value, const ObjectRemap& remap) {
    FieldCodec<T>::HoldsReferences();
    FieldCodec<T>::Remap(value, remap);
};
template <typename T>
bool HoldsReferences() {
    if constexpr (RemapsReferences<T>) return FieldCodec<T>::HoldsReferences();
    else return false;
}
template <typename T>
void RemapReferences(T& value, const ObjectRemap& remap) {
    if constexpr (RemapsReferences<T>) FieldCodec<T>::Remap(value, remap);
}
}  // namespace detail

// ---- enums: names registered once, values read as name or integer ----
template <typename E>
struct EnumTable {
    static std::vector<std::pair<std::string, int>>& Entries() {
        static std::vector<std::pair<std::string, int>> entries;
        return entries;
    }
};

template <typename E>
void RegisterEnum(std::vector<std::pair<std::string, int>> entries) {
    EnumTable<E>::Entries() = std::move(entries);
}

template <typename E>
std::string EnumName(E value) {
    for (const auto& [name, number] : EnumTable<E>::Entries())
        if (number == static_cast<int>(value)) return name;
    return std::to_string(static_cast<int>(value));
}

template <typename E>
std::optional<E> EnumFromName(std::string_view text) {
    for (const auto& [name, number] : EnumTable<E>::Entries())
        if (name == text) return static_cast<E>(number);
    return std::nullopt;
}

namespace detail {
std::string JsonKind(const Json& value);
[[noreturn]] void WrongKind(LoadContext& ctx, const char* expected, const Json& value);
// A number as written in the file, for messages.
std::string NumberText(const Json& value);
// The registered names, for a message saying what would have been accepted.
std::string EnumNameList(const std::vector<std::pair<std::string, int>>& entries);
template <typename T>
concept Record = requires(T& t) { T::Reflect; };
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const Json& v, bool& out, LoadContext& ctx) {
        if (v.is_boolean()) out = v.get<bool>();
        else if (v.is_number_integer()) out = v.get<long long>() != 0;
        else detail::WrongKind(ctx, "a boolean", v);
    }
    static Json Write(const bool& v) { return v; }
};

namespace detail {
// The whole number in `v` (an integer, or a float with no fraction) if it fits in I; a content error
// otherwise, so a value never wraps or converts out of range.
template <typename I>
I ReadWholeNumber(const Json& v, LoadContext& ctx) {
    using Limits = std::numeric_limits<I>;
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(Limits::max())) return static_cast<I>(n);
    } else if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (n >= static_cast<std::int64_t>(Limits::min()) && n <= static_cast<std::int64_t>(Limits::max())) return static_cast<I>(n);
        } else {
            if (n >= 0 && static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(Limits::max())) return static_cast<I>(n);
        }
    } else if (v.is_number_float() && std::isfinite(v.get<double>()) && std::floor(v.get<double>()) == v.get<double>()) {
        // Bounds as powers of two are exact in a double, so the comparison itself cannot round.
        const double d = v.get<double>();
        const double upper = std::ldexp(1.0, Limits::digits);
        const double lower = std::is_signed_v<I> ? -upper : 0.0;
        if (d >= lower && d < upper) return static_cast<I>(d);
    } else {
        WrongKind(ctx, "an integer", v);
    }
    ctx.Fail("value " + NumberText(v) + " is outside " + std::to_string(+Limits::min()) + ".." + std::to_string(+Limits::max()));
}
}  // namespace detail

template <typename I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(const Json& v, I& out, LoadContext& ctx) { out = detail::ReadWholeNumber<I>(v, ctx); }
    static Json Write(const I& v) { return v; }
};

namespace detail {
// A number that is finite once stored as F: 1e39 is finite as a double but not as a float.
template <typename F>
F ReadFinite(const Json& v, LoadContext& ctx, const std::string& what) {
    if (!v.is_number()) ctx.Fail(what + " is not a number, got " + JsonKind(v));
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max()))
        ctx.Fail(what + " " + NumberText(v) + " is not a finite " + (sizeof(F) == sizeof(float) ? "float" : "double"));
    return static_cast<F>(d);
}
}  // namespace detail

template <typename F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(const Json& v, F& out, LoadContext& ctx) {
        if (!v.is_number()) detail::WrongKind(ctx, "a number", v);
        out = detail::ReadFinite<F>(v, ctx, "value");
    }
    static Json Write(const F& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& v, std::string& out, LoadContext& ctx) {
        if (v.is_string()) out = v.get<std::string>();
        else if (v.is_null()) out.clear();
        else detail::WrongKind(ctx, "a string", v);
    }
    static Json Write(const std::string& v) { return v; }
};

// A registered enum takes only its registered names and numbers, so whatever reads back also writes
// back; an enum without names takes any number of its underlying type.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& v, E& out, LoadContext& ctx) {
        const auto& entries = EnumTable<E>::Entries();
        if (v.is_number()) {
            const auto number = detail::ReadWholeNumber<std::underlying_type_t<E>>(v, ctx);
            if (!entries.empty()) {
                bool known = false;
                for (const auto& entry : entries) known = known || static_cast<std::int64_t>(entry.second) == static_cast<std::int64_t>(number);
                if (!known)
                    ctx.Fail("unknown enum value " + detail::NumberText(v) + " (known: " + detail::EnumNameList(entries) + ")");
            }
            out = static_cast<E>(number);
        } else if (v.is_string()) {
            auto parsed = EnumFromName<E>(v.get<std::string>());
            if (!parsed)
                ctx.Fail("unknown enum value " + QuoteForMessage(v.get<std::string>()) + " (known: " + detail::EnumNameList(entries) + ")");
            out = *parsed;
        } else {
            detail::WrongKind(ctx, "an enum name or number", v);
        }
    }
    static Json Write(const E& v) {
        if (!EnumTable<E>::Entries().empty()) return EnumName(v);
        return static_cast<std::int64_t>(v);
    }
};

namespace detail {
template <int N>
void ReadFloats(const Json& v, float* out, LoadContext& ctx) {
    if (!v.is_array() || v.size() != N) {
        ctx.Fail("expected an array of " + std::to_string(N) + " numbers, got " + JsonKind(v));
    }
    for (int i = 0; i < N; ++i) out[i] = ReadFinite<float>(v[static_cast<std::size_t>(i)], ctx, "array element " + std::to_string(i));
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& v, Vec2& out, LoadContext& ctx) { detail::ReadFloats<2>(v, &out.x, ctx); }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& v, Vec3& out, LoadContext& ctx) { detail::ReadFloats<3>(v, &out.x, ctx); }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vec4> {
    static void Read(const Json& v, Vec4& out, LoadContext& ctx) { detail::ReadFloats<4>(v, &out.x, ctx); }
    static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static void Read(const Json& v, Quat& out, LoadContext& ctx) {
        Vec3 euler;
        detail::ReadFloats<3>(v, &euler.x, ctx);
        out = math::Euler(euler);
    }
    static Json Write(const Quat& q) { return FieldCodec<Vec3>::Write(math::EulerAngles(q)); }
};
// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
    static void Read(const Json& v, Color& out, LoadContext& ctx);
    static Json Write(const Color& c);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.is_array()) detail::WrongKind(ctx, "an array", v);
        out.clear();
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            ctx.PushField("[" + std::to_string(i) + "]");
            FieldCodec<T>::Read(v[i], out[i], ctx);
            ctx.PopField();
        }
    }
    static Json Write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& item : v) out.push_back(FieldCodec<T>::Write(item));
        return out;
    }
    static bool HoldsReferences() { return detail::HoldsReferences<T>(); }
    static void Remap(std::vector<T>& v, const ObjectRemap& remap) {
        for (T& item : v) detail::RemapReferences(item, remap);
    }
};

template <typename T>
struct FieldCodec<std::optional<T>> {
    static void Read(const Json& v, std::optional<T>& out, LoadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        out.emplace();  // in place: a deferred reference fix-up writes where it was read
        FieldCodec<T>::Read(v, *out, ctx);
    }
    static Json Write(const std::optional<T>& v) { return v ? FieldCodec<T>::Write(*v) : Json(nullptr); }
    static bool HoldsReferences() { return detail::HoldsReferences<T>(); }
    static void Remap(std::optional<T>& v, const ObjectRemap& remap) {
        if (v) detail::RemapReferences(*v, remap);
    }
};

template <typename T>
const TypeInfo& TypeOf();

// Records: plain structs with `static void Reflect(TypeBuilder<T>&)`.
template <detail::Record T>
struct FieldCodec<T> {
    static void Read(const Json& v, T& out, LoadContext& ctx) {
        if (!v.is_object()) detail::WrongKind(ctx, "an object", v);
        TypeOf<T>().ReadFields(&out, v, ctx);
    }
    static Json Write(const T& v) { return TypeOf<T>().WriteFields(&v); }
    static bool HoldsReferences() { return TypeOf<T>().HoldsReferences(); }
    static void Remap(T& v, const ObjectRemap& remap) { TypeOf<T>().RemapFields(&v, remap); }
};

}  // namespace engine
