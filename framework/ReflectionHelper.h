#pragma once
// Reads and writes a field by name through the engine's field registry (the fields a type lists in its
// Reflect, its bases' included). Values travel as JSON, the registry's own value form.
#include "engine/reflect/Reflect.h"
#include "framework/ArgumentErrors.h"

#include <string_view>
#include <type_traits>

namespace KorvaKit::Utilities::ReflectionHelper {

// The field of that name on the type or the nearest base that has one; null when none does.
const engine::FieldInfo* GetFieldInfo(const engine::TypeInfo& type, std::string_view fieldName);

// On the object's run-time type. A null object throws ArgumentNullError ("obj"); an unknown field throws
// ArgumentOutOfRangeError ("fieldName") with "Couldn't find field {field} in type {type}". A value of the
// wrong kind for the field throws the engine's ContentError.
engine::Json GetFieldValue(const engine::Object* obj, std::string_view fieldName);
void SetFieldValue(engine::Object* obj, std::string_view fieldName, const engine::Json& val);

// Reflected records (plain structs with a static Reflect), by their static type.
template <typename T>
    requires(std::is_class_v<T> && !std::is_base_of_v<engine::Object, T>)
engine::Json GetFieldValue(const T& record, std::string_view fieldName);
template <typename T>
    requires(std::is_class_v<T> && !std::is_base_of_v<engine::Object, T>)
void SetFieldValue(T& record, std::string_view fieldName, const engine::Json& val);

namespace detail {
engine::Json Read(const engine::TypeInfo& type, const void* instance, std::string_view fieldName);
void Write(const engine::TypeInfo& type, void* instance, std::string_view fieldName, const engine::Json& val);
}  // namespace detail

template <typename T>
    requires(std::is_class_v<T> && !std::is_base_of_v<engine::Object, T>)
engine::Json GetFieldValue(const T& record, std::string_view fieldName) {
    return detail::Read(engine::TypeOf<T>(), &record, fieldName);
}
template <typename T>
    requires(std::is_class_v<T> && !std::is_base_of_v<engine::Object, T>)
void SetFieldValue(T& record, std::string_view fieldName, const engine::Json& val) {
    detail::Write(engine::TypeOf<T>(), &record, fieldName, val);
}

}  // namespace KorvaKit::Utilities::ReflectionHelper
