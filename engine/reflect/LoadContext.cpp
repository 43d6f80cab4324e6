/*
 * Tracks the place being read and runs work postponed until later in the load. Error turns the
 * current path and field stacks into a ContentError, while Defer and AfterFixups store copies of
 * both stacks beside the callback. RunFixups puts those copies back before each call, so late
 * errors name the original place.
 */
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
        // An index joins without a dot: "m_Items", "[2]", "m_Id" gives m_Items[2].m_Id.
        if (!out.empty() && s.front() != '[') out += '.';
        out += s;
    }
    return out;
}

ContentError LoadContext::Error(const std::string& problem) const { return ContentError(m_file, Path(), FieldPath(), problem); }

void LoadContext::Fail(const std::string& problem) const { throw Error(problem); }

void LoadContext::Defer(std::function<void(LoadContext&)> fixup) { m_fixups.push_back({m_path, m_fields, std::move(fixup)}); }

void LoadContext::AfterFixups(std::function<void(LoadContext&)> hook) {
    m_afterFixups.push_back({m_path, m_fields, std::move(hook)});
}

void LoadContext::RunFixups() {
    auto savedPath = m_path;
    auto savedFields = m_fields;
    auto run = [this](std::vector<Fixup>& list) {
        // Fix-ups may add more (a resolved reference loading an asset); index, don't iterate.
        for (std::size_t i = 0; i < list.size(); ++i) {
            m_path = list[i].path;
            m_fields = list[i].fields;
            // Moved out first, because the step may call Defer and reallocate the list that held
            // it.
            auto step = std::move(list[i].run);
            step(*this);
        }
        list.clear();
    };
    while (!m_fixups.empty() || !m_afterFixups.empty()) {
        run(m_fixups);
        // Hooks run from a local list, so fix-ups or hooks they add wait for the next round, where
        // fix-ups again go first.
        auto after = std::move(m_afterFixups);
        m_afterFixups.clear();
        run(after);
    }
    m_path = std::move(savedPath);
    m_fields = std::move(savedFields);
}

}  // namespace engine
