#pragma once
// A renderer of the weapon body and the material slots of it that take a skin.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace Tessaly::Brackwell {

struct RendererReference {
    engine::Ref<engine::MeshRenderer> m_Renderer;
    std::vector<std::int32_t> m_MaterialIndex{0};

    static void Reflect(engine::TypeBuilder<RendererReference>& t) {
        t.Field("m_Renderer", &RendererReference::m_Renderer).Field("m_MaterialIndex", &RendererReference::m_MaterialIndex);
    }
};

}  // namespace Tessaly::Brackwell
