#pragma once
// State of one content load: which file and object path is being read (for error messages), how to find
// objects and assets by id, and the reference fix-ups that run after every object of the file exists.
#include "engine/reflect/ContentError.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Object;
class TypeInfo;

class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // An object (scene object or component) of the file being loaded, by its id.
    virtual Object* FindLocal(const std::string& id) = 0;
    // A data asset by id (loading it if needed); nullptr when unknown.
    virtual Object* FindAsset(const std::string& id) = 0;
};

class LoadContext {
public:
    LoadContext(std::string file, ReferenceResolver* resolver) : m_file(std::move(file)), m_resolver(resolver) {}

    const std::string& File() const { return m_file; }
    ReferenceResolver* Resolver() const { return m_resolver; }

    // Object path, e.g. "Room 1/Bandit/Health"; fields are named separately.
    void PushPath(const std::string& segment) { m_path.push_back(segment); }
    void PopPath() { m_path.pop_back(); }
    std::string Path() const;
    void PushField(const std::string& field) { m_fields.push_back(field); }
    void PopField() { m_fields.pop_back(); }
    std::string FieldPath() const;

    [[noreturn]] void Fail(const std::string& problem) const;
    ContentError Error(const std::string& problem) const;

    // A fix-up remembers the path and field it was made at, so its errors name them. It writes to the
    // value the codec was handed, so codecs read in place, never into a temporary they copy from.
    void Defer(std::function<void(LoadContext&)> fixup);
    // Runs once every fix-up has run: a value that derives state from what it read (a dictionary built
    // from its stored lists of references) rebuilds it here.
    void AfterFixups(std::function<void(LoadContext&)> hook);
    void RunFixups();

private:
    struct Fixup {
        std::vector<std::string> path;
        std::vector<std::string> fields;
        std::function<void(LoadContext&)> run;
    };
    std::string m_file;
    ReferenceResolver* m_resolver;
    std::vector<std::string> m_path;
    std::vector<std::string> m_fields;
    std::vector<Fixup> m_fixups;
    std::vector<Fixup> m_afterFixups;
};

}  // namespace engine
