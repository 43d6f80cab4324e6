#pragma once
// The one error type for bad authored content and bad saved data: it always says which file, which
// object path inside it and which field.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A bad value may be megabytes long: a message shows its start and how long it was.
inline std::string ClipForMessage(std::string_view text, std::size_t limit = 80) {
    if (text.size() <= limit) return std::string(text);
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;  // whole UTF-8 characters
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

inline std::string QuoteForMessage(std::string_view text) { return "\"" + ClipForMessage(text) + "\""; }

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string objectPath, std::string field, std::string problem)
        : ContentError(Clipped{}, std::move(file), ClipForMessage(objectPath, kLongestName), ClipForMessage(field, kLongestName),
                       ClipForMessage(problem, kLongestProblem)) {}

    const std::string& File() const { return m_file; }
    const std::string& ObjectPath() const { return m_objectPath; }
    const std::string& Field() const { return m_field; }
    const std::string& Problem() const { return m_problem; }

private:
    // Names and problems from content are cut, whatever called the constructor.
    static constexpr std::size_t kLongestName = 240;
    static constexpr std::size_t kLongestProblem = 600;
    struct Clipped {};
    ContentError(Clipped, std::string file, std::string objectPath, std::string field, std::string problem)
        : std::runtime_error(Compose(file, objectPath, field, problem)),
          m_file(std::move(file)), m_objectPath(std::move(objectPath)), m_field(std::move(field)),
          m_problem(std::move(problem)) {}

    static std::string Compose(const std::string& file, const std::string& path, const std::string& field,
                               const std::string& problem) {
        std::string text = file.empty() ? std::string("<content>") : file;
        if (!path.empty()) text += ": " + path;
        if (!field.empty()) text += (path.empty() ? ": " : ".") + field;
        return text + ": " + problem;
    }
    std::string m_file, m_objectPath, m_field, m_problem;
};

}  // namespace engine
