/*
 * Registers the texture reference and the UV rectangle as reflected fields.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/RefCodec.h"

namespace engine {

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
    t.Field("m_Texture", &RawImage::m_Texture).Field("m_UVRect", &RawImage::m_UVRect);
}

}  // namespace engine
