#pragma once
// A dictionary that content stores as two parallel lists, `keyData` and `valueData`. In memory the
// dictionary is the truth and keeps insertion order, so a stored asset lists its pairs in a stable order.
// Loading sets pairs index by index: a repeated key keeps its last value and the longer list's excess is
// ignored, each with a warning that names the file and the field.
#include "engine/base/Log.h"
#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace KorvaKit::Utilities {

template <typename K, typename V>
class SerializableDictionary {
public:
    using Pair = std::pair<K, V>;

    // The stored form, refreshed by OnBeforeSerialize.
    std::vector<K> keyData;
    std::vector<V> valueData;

    // ---- dictionary ----
    std::size_t Count() const { return pairs.size(); }
    bool Empty() const { return pairs.empty(); }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    // Sets the value, adding the key when it is new.
    void Set(const K& key, V value) {
        if (V* existing = Find(key)) *existing = std::move(value);
        else pairs.emplace_back(key, std::move(value));
    }
    // Adds a new key; false (and no change) when the key is already there.
    bool Add(const K& key, V value) {
        if (Find(key)) return false;
        pairs.emplace_back(key, std::move(value));
        return true;
    }
    V& operator[](const K& key) {
        if (V* existing = Find(key)) return *existing;
        pairs.emplace_back(key, V{});
        return pairs.back().second;
    }
    // Throws std::out_of_range for a missing key.
    const V& At(const K& key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("SerializableDictionary: key not found");
    }
    V& At(const K& key) { return const_cast<V&>(std::as_const(*this).At(key)); }
    bool TryGetValue(const K& key, V& out) const {
        const V* v = Find(key);
        if (v) out = *v;
        return v != nullptr;
    }
    const V* Find(const K& key) const {
        for (const Pair& p : pairs)
            if (p.first == key) return &p.second;
        return nullptr;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    bool Remove(const K& key) {
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
            if (it->first == key) {
                pairs.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { pairs.clear(); }
    auto begin() { return pairs.begin(); }
    auto end() { return pairs.end(); }
    auto begin() const { return pairs.begin(); }
    auto end() const { return pairs.end(); }

    // ---- stored form ----
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const Pair& p : pairs) {
            keyData.push_back(p.first);
            valueData.push_back(p.second);
        }
    }

    struct LoadReport {
        std::size_t duplicateKeys = 0;
        std::size_t ignoredEntries = 0;  // beyond the shorter list
    };
    LoadReport OnAfterDeserialize() {
        LoadReport report;
        pairs.clear();
        const std::size_t n = std::min(keyData.size(), valueData.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (Find(keyData[i])) ++report.duplicateKeys;
            Set(keyData[i], valueData[i]);
        }
        report.ignoredEntries = std::max(keyData.size(), valueData.size()) - n;
        return report;
    }

private:
    // Tables are small editor lists; a linear search keeps the order and needs no hash for K.
    std::vector<Pair> pairs;
};

}  // namespace KorvaKit::Utilities

namespace engine {

template <typename K, typename V>
struct FieldCodec<KorvaKit::Utilities::SerializableDictionary<K, V>> {
    using Dictionary = KorvaKit::Utilities::SerializableDictionary<K, V>;

    static bool HoldsReferences() { return detail::HoldsReferences<K>() || detail::HoldsReferences<V>(); }
    static void Remap(Dictionary& v, const ObjectRemap& remap) {
        for (K& key : v.keyData) detail::RemapReferences(key, remap);
        for (V& value : v.valueData) detail::RemapReferences(value, remap);
        v.OnAfterDeserialize();  // the pairs were copied from the original's
    }

    static void Read(const Json& v, Dictionary& out, LoadContext& ctx) {
        if (!v.is_object()) detail::WrongKind(ctx, "an object with keyData and valueData", v);
        out.keyData.clear();
        out.valueData.clear();
        for (auto it = v.begin(); it != v.end(); ++it) {
            ctx.PushField(it.key());
            if (it.key() == "keyData") FieldCodec<std::vector<K>>::Read(it.value(), out.keyData, ctx);
            else if (it.key() == "valueData") FieldCodec<std::vector<V>>::Read(it.value(), out.valueData, ctx);
            else if (it.key().empty() || it.key()[0] != '$') ctx.Fail("unknown member of a dictionary");
            ctx.PopField();
        }
        // Built now for plain values, and again once the load's references are set: a Ref value is only
        // filled in by the load's fix-ups.
        ctx.AfterFixups([&out](engine::LoadContext&) { out.OnAfterDeserialize(); });
        const auto report = out.OnAfterDeserialize();
        if (report.duplicateKeys > 0)
            log::Warning("{}", ctx.Error(std::to_string(report.duplicateKeys) +
                                         " repeated key(s); the last value of each is kept").what());
        if (report.ignoredEntries > 0)
            log::Warning("{}", ctx.Error("keyData has " + std::to_string(out.keyData.size()) + " entries and valueData " +
                                         std::to_string(out.valueData.size()) + "; the " +
                                         std::to_string(report.ignoredEntries) + " unmatched one(s) are dropped")
                                   .what());
    }

    static Json Write(const Dictionary& d) {
        Json keys = Json::array();
        Json values = Json::array();
        for (const auto& [key, value] : d) {
            keys.push_back(FieldCodec<K>::Write(key));
            values.push_back(FieldCodec<V>::Write(value));
        }
        return Json{{"keyData", std::move(keys)}, {"valueData", std::move(values)}};
    }
};

}  // namespace engine
