#pragma once
// The weapon enumerations. A WeaponClass name is part of saved keys and analytics texts, so the names
// never change.
#include "engine/reflect/FieldCodec.h"

#include <cstdint>
#include <string>

namespace Dorvane::Data {

enum class WeaponClass : std::int32_t { Pistol = 0, Rifle = 1, Sniper = 2, Special = 3 };

// There is no 0: an attachment always has a slot.
enum class AttachmentType : std::int32_t { Scope = 1, Muzzle = 2, Laser = 3, Grip = 4, Skin = 5 };

// Bit flags of the slots the armory offers for a weapon.
enum class AvailableAttachmentType : std::int32_t { None = 0, Scope = 1, Muzzle = 2, Laser = 4, Grip = 8 };

constexpr AvailableAttachmentType operator|(AvailableAttachmentType a, AvailableAttachmentType b) {
    return static_cast<AvailableAttachmentType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(AvailableAttachmentType set, AvailableAttachmentType flag) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}

// "Pistol", "Rifle", "Sniper", "Special"; the number itself for a value outside the enumeration.
std::string WeaponClassName(WeaponClass value);
// "Scope" ... "Skin"; the number for other values.
std::string AttachmentTypeName(AttachmentType value);

// Names for content: called by RegisterProgressionTypes.
void RegisterWeaponEnums();

}  // namespace Dorvane::Data

namespace engine {

// Content writes the slots as a list of names (["Scope", "Grip"]) or as the integer of the flags.
template <>
struct FieldCodec<Dorvane::Data::AvailableAttachmentType, void> {
    static void Read(const Json& v, Dorvane::Data::AvailableAttachmentType& out, LoadContext& ctx);
    static Json Write(const Dorvane::Data::AvailableAttachmentType& v);
};

}  // namespace engine
