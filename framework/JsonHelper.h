#pragma once
// Stores an array as JSON by wrapping it in an object whose one member is "Items":
// {"Items":["Scope_A","Grip_B"]}. Saved progress holds this exact compact text. Elements go through the
// engine's field codecs, so strings, numbers, enums and reflected records all work.
//
// Reading is tolerant: text that is not JSON, has no "Items" array, or holds elements of the wrong kind
// gives what could be read (an empty array at worst) and a warning naming `source` (say, the
// preference key), never an exception. Empty text is an empty array without a warning.
#include "engine/base/Log.h"
#include "engine/reflect/FieldCodec.h"

#include <string>
#include <string_view>
#include <vector>

namespace KorvaKit::Utilities {

class JsonHelper {
public:
    JsonHelper() = delete;

    template <typename T>
    struct Wrapper {
        std::vector<T> Items;
    };

    // Compact by default; prettyPrint indents by four spaces. Invalid UTF-8 in a string is replaced
    // (U+FFFD) rather than failing the write.
    template <typename T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        engine::Json items = engine::Json::array();
        for (const T& item : array) items.push_back(engine::FieldCodec<T>::Write(item));
        return Dump(items, prettyPrint);
    }

    template <typename T>
    static std::vector<T> FromJson(std::string_view json, std::string_view source = {}) {
        std::vector<T> out;
        engine::Json items;
        if (!ParseItems(json, source, items)) return out;
        engine::LoadContext ctx(SourceName(source), nullptr);
        ctx.PushField("Items");
        for (std::size_t i = 0; i < items.size(); ++i) {
            T value{};
            ctx.PushField("[" + std::to_string(i) + "]");
            try {
                engine::FieldCodec<T>::Read(items[i], value, ctx);
                out.push_back(std::move(value));
            } catch (const engine::ContentError& e) {
                engine::log::Warning("{} (element skipped)", e.what());
            }
            ctx.PopField();
        }
        return out;
    }

private:
    static std::string Dump(const engine::Json& items, bool prettyPrint);
    // The "Items" array of the text, or false (with a warning unless the text is empty).
    static bool ParseItems(std::string_view json, std::string_view source, engine::Json& items);
    static std::string SourceName(std::string_view source);
};

}  // namespace KorvaKit::Utilities
