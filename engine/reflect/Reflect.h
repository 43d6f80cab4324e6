#pragma once
// Declaring reflected types.
//
//   struct Reward { int m_Cash = 0; static void Reflect(engine::TypeBuilder<Reward>& t) {
//       t.Field("m_Cash", &Reward::m_Cash); } };
//
// Object types (components, data assets) also name their base and get a factory:
//   engine::TypeOf<LevelController>() after DORVANE_OBJECT(LevelController, engine::Component).
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Object.h"

#include <type_traits>

namespace engine {

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    template <typename Owner, typename V>
    TypeBuilder& Field(const char* name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "field must belong to the type or one of its bases");
        FieldInfo field;
        field.name = name;
        field.typeName = typeid(V).name();
        field.read = [member](void* instance, const Json& value, LoadContext& ctx) {
            FieldCodec<V>::Read(value, static_cast<T*>(instance)->*member, ctx);
        };
        field.write = [member](const void* instance) { return FieldCodec<V>::Write(static_cast<const T*>(instance)->*member); };
        if constexpr (std::is_copy_assignable_v<V>) {
            field.copy = [member](void* destination, const void* source) {
                static_cast<T*>(destination)->*member = static_cast<const T*>(source)->*member;
            };
        }
        if (detail::HoldsReferences<V>()) {
            field.remap = [member](void* instance, const ObjectRemap& remap) {
                detail::RemapReferences(static_cast<T*>(instance)->*member, remap);
            };
        }
        m_info.AddField(std::move(field));
        return *this;
    }

    TypeInfo& Info() { return m_info; }

private:
    TypeInfo& m_info;
};

// Lets a module add to the TypeInfo of every type of a family (core marks components' hooks).
template <typename T>
struct DescribeTypeHook {
    static void Describe(TypeInfo&) {}
};

namespace detail {
template <typename T>
concept HasReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };
template <typename T>
concept HasBase = requires { typename T::ReflectBase; };
template <typename T>
concept HasTypeName = requires { T::kTypeName; };
std::string DemangledName(const char* mangled);
// Runs once per type when its TypeInfo is first needed, so a module's registration can be a list of
// TypeOf<T>() calls.
template <typename T>
TypeInfo* BuildTypeInfo();
}  // namespace detail

template <typename T>
const TypeInfo& TypeOf() {
    static TypeInfo* info = detail::BuildTypeInfo<T>();
    return *info;
}

template <typename T>
TypeInfo* detail::BuildTypeInfo() {
    std::string name;
    if constexpr (HasTypeName<T>) name = T::kTypeName;
    else name = DemangledName(typeid(T).name());
    auto* info = new TypeInfo(name);  // lives for the process, like the type itself
    if constexpr (HasBase<T>) {
        using B = typename T::ReflectBase;
        info->SetBase(&TypeOf<B>(), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); },
                      [](const void* p) -> const void* { return static_cast<const B*>(static_cast<const T*>(p)); });
    }
    if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info->SetFactory([] { return std::unique_ptr<Object>(new T()); });
    }
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> builder(*info);
        T::Reflect(builder);
    }
    DescribeTypeHook<T>::Describe(*info);
    TypeRegistry::Global().Add(*info);
    return info;
}

}  // namespace engine

// Inside an Object-derived class: gives it a registered name, its base for reflection and GetType().
// Content names the type by that name; use the _NAMED form where two namespaces share a class name.
#define DORVANE_OBJECT_NAMED(Type, BaseType, Name)                                  \
public:                                                                             \
    using ReflectBase = BaseType;                                                   \
    static constexpr const char* kTypeName = Name;                                  \
    const ::engine::TypeInfo& GetType() const override { return ::engine::TypeOf<Type>(); } \
                                                                                    \
private:

#define DORVANE_OBJECT(Type, BaseType) DORVANE_OBJECT_NAMED(Type, BaseType, #Type)
