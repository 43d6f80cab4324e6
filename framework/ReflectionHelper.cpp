/*
 * Moves one named field in or out of an object as JSON. The public calls reject a null object,
 * then hand its run-time type and address to detail::Read or detail::Write; the header's record
 * templates enter at the same two functions with their static type.
 */
#include "framework/ReflectionHelper.h"

#include "engine/reflect/LoadContext.h"

#include <string>

namespace KorvaKit::Utilities::ReflectionHelper {

namespace {
// Runs before any JSON work, so an unknown name gives this error and not the JSON library's own
// from at().
void RequireField(const engine::TypeInfo& type, std::string_view fieldName) {
    if (!GetFieldInfo(type, fieldName))
        throw ArgumentOutOfRangeError("fieldName",
                                      "Couldn't find field " + std::string(fieldName) + " in type " + type.Name());
}
}  // namespace

const engine::FieldInfo* GetFieldInfo(const engine::TypeInfo& type, std::string_view fieldName) {
    return type.FindField(fieldName);
}

namespace detail {

// The registry reads and writes whole objects and adjusts the pointer to the declaring base itself, so
// one field travels as a one-member object.
engine::Json Read(const engine::TypeInfo& type, const void* instance, std::string_view fieldName) {
    RequireField(type, fieldName);
    // Serialises all the fields to pick out one, so avoid calling it in a tight loop on large
    // objects.
    return type.WriteFields(instance).at(std::string(fieldName));
}

void Write(const engine::TypeInfo& type, void* instance, std::string_view fieldName, const engine::Json& val) {
    RequireField(type, fieldName);
    engine::Json single = engine::Json::object();
    single[std::string(fieldName)] = val;
    engine::LoadContext ctx("<" + type.Name() + " field>", nullptr);
    type.ReadFields(instance, single, ctx);
    // The context lives only for this call, so fixups queued on it have to run before it goes
    // away.
    ctx.RunFixups();
}

}  // namespace detail

engine::Json GetFieldValue(const engine::Object* obj, std::string_view fieldName) {
    if (!obj) throw ArgumentNullError("obj");
    // Casting to void this way gives the address of the most derived object, the one GetType
    // describes. With multiple inheritance the Object pointer itself may hold a different address.
    return detail::Read(obj->GetType(), dynamic_cast<const void*>(obj), fieldName);
}

void SetFieldValue(engine::Object* obj, std::string_view fieldName, const engine::Json& val) {
    if (!obj) throw ArgumentNullError("obj");
    detail::Write(obj->GetType(), dynamic_cast<void*>(obj), fieldName, val);
}

}  // namespace KorvaKit::Utilities::ReflectionHelper
