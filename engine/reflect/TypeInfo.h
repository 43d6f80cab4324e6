#pragma once
// The field registry: each reflected type declares its fields once (name, member, default from the
// member initialiser). That one list drives content loading, copying, lookup by name and validation.
#include "engine/reflect/ContentError.h"
#include "engine/reflect/Object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class LoadContext;

class ObjectRemap;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(void* instance, const Json& value, LoadContext& ctx)> read;
    std::function<Json(const void* instance)> write;
    std::function<void(void* destination, const void* source)> copy;
    // Set only when the value can hold live references: points those into a cloned tree at the clones.
    std::function<void(void* instance, const ObjectRemap& remap)> remap;
};

class TypeInfo {
public:
    explicit TypeInfo(std::string name) : m_name(std::move(name)) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& Name() const { return m_name; }
    const TypeInfo* Base() const { return m_base; }
    bool IsA(const TypeInfo& other) const;

    // Own fields only; AllFields() includes the bases', base first.
    const std::vector<FieldInfo>& Fields() const { return m_fields; }
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;

    // Creates a default instance when the type is an Object with a default constructor.
    bool CanCreate() const { return static_cast<bool>(m_create); }
    std::unique_ptr<Object> Create() const { return m_create ? m_create() : nullptr; }

    // Reads every key of `value` into `instance` (a pointer to exactly this type). Unknown keys and
    // wrong value types are ContentErrors; absent keys keep their defaults. Keys beginning with '$' are
    // metadata and skipped.
    void ReadFields(void* instance, const Json& value, LoadContext& ctx) const;
    Json WriteFields(const void* instance) const;
    void CopyFields(void* destination, const void* source) const;
    // Whether any field (the bases' included) can hold a live reference, and the remap of all of them.
    bool HoldsReferences() const;
    void RemapFields(void* instance, const ObjectRemap& remap) const;

    // Set-up, used by TypeBuilder.
    void SetBase(const TypeInfo* base, void* (*toBase)(void*), const void* (*toBaseConst)(const void*));
    void AddField(FieldInfo field) { m_fields.push_back(std::move(field)); }
    void SetFactory(std::function<std::unique_ptr<Object>()> create) { m_create = std::move(create); }

    std::uint64_t userFlags = 0;  // free for the owning module (core marks which hooks a component has)

private:
    std::string m_name;
    const TypeInfo* m_base = nullptr;
    void* (*m_toBase)(void*) = nullptr;
    const void* (*m_toBaseConst)(const void*) = nullptr;
    std::vector<FieldInfo> m_fields;
    std::function<std::unique_ptr<Object>()> m_create;
};

// All reflected types by name (component and asset types are looked up here when content names them).
class TypeRegistry {
public:
    static TypeRegistry& Global();
    void Add(TypeInfo& type);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

private:
    // Content names a type for every component it builds: a lookup must not walk every type.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::vector<TypeInfo*> m_types;
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> m_byName;
};

}  // namespace engine
