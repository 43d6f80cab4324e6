#pragma once
// The colour each weapon-skin texture gives the weapon body while skins are drawn as tints (the renderer
// has no textured weapon material yet). A texture the palette does not list keeps the body's colour.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace Tessaly::Brackwell {

class WeaponSkinPalette : public engine::DataAsset {
    DORVANE_OBJECT(WeaponSkinPalette, engine::DataAsset)

public:
    struct Entry {
        std::string m_Texture;
        engine::Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};

        static void Reflect(engine::TypeBuilder<Entry>& t) {
            t.Field("m_Texture", &Entry::m_Texture).Field("m_Color", &Entry::m_Color);
        }
    };

    std::vector<Entry> m_Entries;

    std::optional<engine::Color> ColorOf(const std::string& texture) const {
        for (const Entry& entry : m_Entries)
            if (entry.m_Texture == texture) return entry.m_Color;
        return std::nullopt;
    }

    static void Reflect(engine::TypeBuilder<WeaponSkinPalette>& t) { t.Field("m_Entries", &WeaponSkinPalette::m_Entries); }
};

}  // namespace Tessaly::Brackwell
