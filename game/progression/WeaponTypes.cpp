/*
 * Translates weapon classes, attachment types and slot flags between numbers and names. Slot flags
 * go through a codec that accepts names or an integer but writes names, with one table serving
 * both directions. The enum registration repeats the names and numbers by hand, so a new
 * enumerator needs its entry there as well as in the switch.
 */
#include "game/progression/WeaponTypes.h"

#include <array>
#include <utility>

namespace Dorvane::Data {
namespace {

// These are bits, not AttachmentType numbers: Laser is 4 here but 3 there. Skin has no flag. The
// order of the rows is the order in which Write lists the names.
constexpr std::array<std::pair<const char*, AvailableAttachmentType>, 4> kSlotFlags{{
    {"Scope", AvailableAttachmentType::Scope},
    {"Muzzle", AvailableAttachmentType::Muzzle},
    {"Laser", AvailableAttachmentType::Laser},
    {"Grip", AvailableAttachmentType::Grip},
}};

}  // namespace

std::string WeaponClassName(WeaponClass value) {
    switch (value) {
        case WeaponClass::Pistol: return "Pistol";
        case WeaponClass::Rifle: return "Rifle";
        case WeaponClass::Sniper: return "Sniper";
        case WeaponClass::Special: return "Special";
    }
    return std::to_string(static_cast<int>(value));
}

std::string AttachmentTypeName(AttachmentType value) {
    switch (value) {
        case AttachmentType::Scope: return "Scope";
        case AttachmentType::Muzzle: return "Muzzle";
        case AttachmentType::Laser: return "Laser";
        case AttachmentType::Grip: return "Grip";
        case AttachmentType::Skin: return "Skin";
    }
    return std::to_string(static_cast<int>(value));
}

void RegisterWeaponEnums() {
    engine::RegisterEnum<WeaponClass>({{"Pistol", 0}, {"Rifle", 1}, {"Sniper", 2}, {"Special", 3}});
    engine::RegisterEnum<AttachmentType>({{"Scope", 1}, {"Muzzle", 2}, {"Laser", 3}, {"Grip", 4}, {"Skin", 5}});
}

}  // namespace Dorvane::Data

namespace engine {

using Dorvane::Data::AvailableAttachmentType;

void FieldCodec<AvailableAttachmentType, void>::Read(const Json& v, AvailableAttachmentType& out, LoadContext& ctx) {
    if (v.is_number_integer()) {
        const long long bits = v.get<long long>();
        // 15 is all four bits together (1 + 2 + 4 + 8); 5 stands for Scope and Laser.
        if (bits < 0 || bits > 15) ctx.Fail("slot flags must lie in 0..15, got " + std::to_string(bits));
        out = static_cast<AvailableAttachmentType>(bits);
        return;
    }
    if (!v.is_array()) detail::WrongKind(ctx, "a list of slot names or the flags' integer", v);
    std::int32_t bits = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The index is pushed so that a failure can name the element, and popped once the element
        // is done.
        ctx.PushField("[" + std::to_string(i) + "]");
        if (!v[i].is_string()) detail::WrongKind(ctx, "a slot name", v[i]);
        const std::string name = v[i].get<std::string>();
        bool known = false;
        for (const auto& [slot, flag] : Dorvane::Data::kSlotFlags)
            if (name == slot) {
                // OR-ing makes order and duplicates irrelevant: ["Grip", "Scope", "Grip"] gives 9.
                bits |= static_cast<std::int32_t>(flag);
                known = true;
            }
        if (!known) ctx.Fail("unknown attachment slot \"" + name + "\" (Scope, Muzzle, Laser or Grip)");
        ctx.PopField();
    }
    out = static_cast<AvailableAttachmentType>(bits);
}

// No flags give an empty list, which Read turns back into 0.
Json FieldCodec<AvailableAttachmentType, void>::Write(const AvailableAttachmentType& v) {
    Json names = Json::array();
    for (const auto& [slot, flag] : Dorvane::Data::kSlotFlags)
        if (Dorvane::Data::HasFlag(v, flag)) names.push_back(slot);
    return names;
}

}  // namespace engine
