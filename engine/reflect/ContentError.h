#pragma once
// The one error type for bad authored content and bad saved data: it always says which file, which
// object path inside it and which field.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string objectPath, std::string field, std::string problem)
        : std::runtime_error(Compose(file, objectPath, field, problem)),
          m_file(std::move(file)), m_objectPath(std::move(objectPath)), m_field(std::move(field)),
          m_problem(std::move(problem)) {}

    const std::string& File() const { return m_file; }
    const std::string& ObjectPath() const { return m_objectPath; }
    const std::string& Field() const { return m_field; }
    const std::string& Problem() const { return m_problem; }

private:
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
