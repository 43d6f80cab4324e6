/*
 * Does the untyped half of the list storage: Dump wraps an array for writing and ParseItems
 * unwraps it for reading, while the header's templates convert the elements. ParseItems fills
 * items only when it returns true, so on false the caller's value is untouched.
 */
#include "framework/JsonHelper.h"

#include <algorithm>
#include <cctype>

namespace KorvaKit::Utilities {

std::string JsonHelper::Dump(const engine::Json& items, bool prettyPrint) {
    engine::Json wrapper = engine::Json::object();
    wrapper["Items"] = items;
    return wrapper.dump(prettyPrint ? 4 : -1, ' ', false, engine::Json::error_handler_t::replace);
}

std::string JsonHelper::SourceName(std::string_view source) {
    return source.empty() ? std::string("<stored list>") : std::string(source);
}

bool JsonHelper::ParseItems(std::string_view json, std::string_view source, engine::Json& items) {
    if (std::all_of(json.begin(), json.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }))
        return false;
    // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
    // tested before members are looked up.
    engine::Json parsed = engine::Json::parse(json.begin(), json.end(), nullptr, false);
    if (parsed.is_discarded()) {
        engine::log::Warning("{}: stored list is not JSON; read as empty", SourceName(source));
        return false;
    }
    if (!parsed.is_object() || !parsed.contains("Items")) {
        engine::log::Warning("{}: stored list has no \"Items\" member; read as empty", SourceName(source));
        return false;
    }
    if (!parsed["Items"].is_array()) {
        // A null "Items" is read as empty without a warning.
        if (!parsed["Items"].is_null())
            engine::log::Warning("{}: \"Items\" is not an array; read as empty", SourceName(source));
        return false;
    }
    items = std::move(parsed["Items"]);
    return true;
}

}  // namespace KorvaKit::Utilities
