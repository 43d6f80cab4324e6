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
#include <vector>

namespace engine {

using Json = nlohmann::json;
class LoadContext;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(void* instance, const Json& value, LoadContext& ctx)> read;
    std::function<Json(const void* instance)> write;
    std::function<void(void* destination, const void* source)> copy;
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
    std::vector<TypeInfo*> m_types;
};

}  // namespace engine
