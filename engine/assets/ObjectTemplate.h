#pragma once
// A loaded object template (content/templates/NAME.json): one object in the scene format, with its
// components and children, kept in memory while someone holds it so instances can be made from it.
#include "engine/reflect/Reflect.h"

#include <string>

namespace engine {

class ObjectTemplate : public Object {
    DORVANE_OBJECT(ObjectTemplate, Object)

public:
    ObjectTemplate() = default;
    ObjectTemplate(std::string templateKey, std::string sourceFile, Json content)
        : key(std::move(templateKey)), file(std::move(sourceFile)), root(std::move(content)) {}

    const std::string& Key() const { return key; }
    const std::string& File() const { return file; }  // content-relative, for error messages
    const Json& Root() const { return root; }

private:
    std::string key;
    std::string file;
    Json root;
};

}  // namespace engine
