#pragma once
// AssetReference: an addressable key held by content (an object template, a data asset, a scene or a
// label). Content writes the key as a string; loading checks that the catalogue knows it, so a typo is
// a load error rather than a failed load at run time.
#include "engine/reflect/FieldCodec.h"

#include <string>

namespace engine {

struct AssetReference {
    std::string key;

    bool IsSet() const { return !key.empty(); }
    friend bool operator==(const AssetReference&, const AssetReference&) = default;
};

// Implemented by the resolvers of the asset system; other resolvers skip the check.
class AddressResolver {
public:
    virtual ~AddressResolver() = default;
    // True when the catalogue (or the content folders) can load this key or label.
    virtual bool KnowsAddress(const std::string& keyOrLabel) = 0;
};

template <>
struct FieldCodec<AssetReference> {
    static void Read(const Json& v, AssetReference& out, LoadContext& ctx) {
        out.key.clear();
        if (v.is_null()) return;
        if (!v.is_string()) detail::WrongKind(ctx, "an addressable key (string) or null", v);
        out.key = v.get<std::string>();
        if (out.key.empty()) return;
        auto* addresses = dynamic_cast<AddressResolver*>(ctx.Resolver());
        if (!addresses) return;
        std::string key = out.key;
        ctx.Defer([addresses, key](LoadContext& c) {
            if (!addresses->KnowsAddress(key)) c.Fail("unknown addressable key \"" + key + "\"");
        });
    }
    static Json Write(const AssetReference& v) { return v.key.empty() ? Json(nullptr) : Json(v.key); }
};

}  // namespace engine
