#include "engine/reflect/LoadContext.h"

namespace engine {

std::string LoadContext::Path() const {
    std::string out;
    for (const std::string& s : m_path) {
        if (!out.empty()) out += '/';
        out += s;
    }
    return out;
}

std::string LoadContext::FieldPath() const {
    std::string out;
    for (const std::string& s : m_fields) {
        if (!out.empty() && s.front() != '[') out += '.';
        out += s;
    }
    return out;
}

ContentError LoadContext::Error(const std::string& problem) const { return ContentError(m_file, Path(), FieldPath(), problem); }

void LoadContext::Fail(const std::string& problem) const { throw Error(problem); }

void LoadContext::Defer(std::function<void(LoadContext&)> fixup) { m_fixups.push_back({m_path, m_fields, std::move(fixup)}); }

void LoadContext::RunFixups() {
    auto savedPath = m_path;
    auto savedFields = m_fields;
    // Fix-ups may add more (a resolved reference loading an asset); index, don't iterate.
    for (std::size_t i = 0; i < m_fixups.size(); ++i) {
        m_path = m_fixups[i].path;
        m_fields = m_fixups[i].fields;
        auto run = std::move(m_fixups[i].run);
        run(*this);
    }
    m_fixups.clear();
    m_path = std::move(savedPath);
    m_fields = std::move(savedFields);
}

}  // namespace engine
