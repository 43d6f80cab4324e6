#pragma once
// "--name VALUE" options of one command, and where the content folder is.
#include <filesystem>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Dorvane::Tools {

class ToolOptions {
public:
    // None (with the reason written to `err`) for an option not in `known` or one without its value.
    // `flags` take no value ("--dry-run"); Has() tells whether one was given.
    static std::optional<ToolOptions> Parse(const std::vector<std::string>& args, std::initializer_list<std::string_view> known,
                                            std::ostream& err, std::initializer_list<std::string_view> flags = {});

    bool Has(std::string_view name) const { return values.find(std::string(name)) != values.end(); }
    std::string Get(std::string_view name, const std::string& fallback = {}) const;

    // --content, else the source tree's content folder.
    std::filesystem::path ContentFolder() const;

private:
    std::map<std::string, std::string> values;
};

}  // namespace Dorvane::Tools
