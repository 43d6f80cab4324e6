/*
 * Walks a type's chain of bases to look up, read, write, copy and remap fields through the
 * functions each field carries. A field's functions take a pointer to the type that declared it,
 * so each step to a base that touches an instance also converts the instance pointer. The registry
 * holds plain pointers to types it does not own, indexed by name.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/reflect/LoadContext.h"

#include <stdexcept>

namespace engine {

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->m_base)
        if (t == &other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (m_base) out = m_base->AllFields();
    for (const FieldInfo& f : m_fields) out.push_back(&f);
    return out;
}

// The search runs from the derived type up, so a field that repeats a base's name hides the base's
// one. The result points into the type's own field vector, and adding a field later can invalidate
// it.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->m_base)
        for (const FieldInfo& f : t->m_fields)
            if (f.name == name) return &f;
    return nullptr;
}

void TypeInfo::SetBase(const TypeInfo* base, void* (*toBase)(void*), const void* (*toBaseConst)(const void*)) {
    m_base = base;
    m_toBase = toBase;
    m_toBaseConst = toBaseConst;
}

void TypeInfo::ReadFields(void* instance, const Json& value, LoadContext& ctx) const {
    if (!value.is_object()) ctx.Fail("expected an object of type " + m_name);
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '$') continue;
        // Find the declaring type so the instance pointer is adjusted to it.
        const TypeInfo* owner = this;
        void* target = instance;
        const FieldInfo* field = nullptr;
        while (owner != nullptr) {
            for (const FieldInfo& f : owner->m_fields) {
                if (f.name == key) {
                    field = &f;
                    break;
                }
            }
            if (field != nullptr || owner->m_base == nullptr) break;
            // A base part may sit at another address inside the object, so the pointer is
            // converted first, while owner is still the derived type that holds the conversion.
            target = owner->m_toBase(target);
            owner = owner->m_base;
        }
        // Pushed before the check so that an unknown key is already on the context when it fails.
        // The read below relies on Fail not returning.
        ctx.PushField(key);
        if (field == nullptr) ctx.Fail("unknown field for type " + m_name);
        field->read(target, it.value(), ctx);
        ctx.PopField();
    }
}

Json TypeInfo::WriteFields(const void* instance) const {
    Json out = Json::object();
    // The base's object replaces the empty one, so this must come before the type's own fields are
    // added.
    if (m_base) out = m_base->WriteFields(m_toBaseConst(instance));
    for (const FieldInfo& f : m_fields) out[f.name] = f.write(instance);
    return out;
}

void TypeInfo::CopyFields(void* destination, const void* source) const {
    if (m_base) m_base->CopyFields(m_toBase(destination), m_toBaseConst(source));
    for (const FieldInfo& f : m_fields) {
        if (f.copy) {
            f.copy(destination, source);
        } else {
            // A value that cannot be assigned (it owns what it holds) is copied through its text form.
            LoadContext ctx("copy of " + m_name, nullptr);
            ctx.PushField(f.name);
            f.read(destination, f.write(source), ctx);
            // The context lives for this one field only, so its fixups have to run before it goes
            // out of scope.
            ctx.RunFixups();
        }
    }
}

bool TypeInfo::HoldsReferences() const {
    for (const TypeInfo* t = this; t != nullptr; t = t->m_base)
        for (const FieldInfo& f : t->m_fields)
            if (f.remap) return true;
    return false;
}

void TypeInfo::RemapFields(void* instance, const ObjectRemap& remap) const {
    if (m_base) m_base->RemapFields(m_toBase(instance), remap);
    for (const FieldInfo& f : m_fields)
        if (f.remap) f.remap(instance, remap);
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(TypeInfo& type) {
    // A name already present is left as it is: adding the same type again does nothing, and a
    // different type throws before m_types changes, which keeps both containers in step.
    auto [it, added] = m_byName.emplace(type.Name(), &type);
    if (!added) {
        if (it->second == &type) return;
        throw std::logic_error("two reflected types share the name " + type.Name());
    }
    m_types.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const { return {m_types.begin(), m_types.end()}; }

}  // namespace engine
