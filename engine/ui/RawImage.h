#pragma once
// RawImage: shows a render texture (what a camera drew into it) in the UI, tinted by the graphic's
// colour. m_UVRect picks the part of the texture shown (x, y, width, height in 0..1 from the bottom
// left), so a panel can crop or mirror the picture. Without a texture, or before its camera has drawn,
// nothing shows.
#include "engine/assets/RenderTexture.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    DORVANE_OBJECT(RawImage, Graphic)

public:
    Ref<RenderTexture> m_Texture;
    Vec4 m_UVRect{0.0f, 0.0f, 1.0f, 1.0f};

    static void Reflect(TypeBuilder<RawImage>& t);

    RenderTexture* Texture() const { return m_Texture.Get(); }
    void SetTexture(RenderTexture* texture) { m_Texture.Reset(texture); }
    const Vec4& UVRect() const { return m_UVRect; }
    void SetUVRect(const Vec4& rect) { m_UVRect = rect; }
};

}  // namespace engine
