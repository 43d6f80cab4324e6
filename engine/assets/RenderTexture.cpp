/*
 * Registers the picture's fields, and holds its size within 1..kMaxSize both when set and when
 * read, so values written straight into the fields cannot give a zero or oversized picture.
 */
#include "engine/assets/RenderTexture.h"

#include <algorithm>

namespace engine {

void RenderTexture::Reflect(TypeBuilder<RenderTexture>& t) {
    t.Field("m_Width", &RenderTexture::m_Width).Field("m_Height", &RenderTexture::m_Height).Field("m_ClearColor", &RenderTexture::m_ClearColor);
}

int RenderTexture::Width() const { return std::clamp(m_Width, 1, kMaxSize); }
int RenderTexture::Height() const { return std::clamp(m_Height, 1, kMaxSize); }

void RenderTexture::SetSize(int width, int height) {
    m_Width = std::clamp(width, 1, kMaxSize);
    m_Height = std::clamp(height, 1, kMaxSize);
}

// Tests the raw fields rather than Width() and Height(), which would hide a bad value by clamping
// it: 5000 reads back as 4096.
void RenderTexture::CheckContent(std::vector<ContentError>& problems) const {
    const std::string range = "must be 1.." + std::to_string(kMaxSize) + " pixels";
    if (m_Width < 1 || m_Width > kMaxSize) problems.push_back(Problem("m_Width", range + ", got " + std::to_string(m_Width)));
    if (m_Height < 1 || m_Height > kMaxSize) problems.push_back(Problem("m_Height", range + ", got " + std::to_string(m_Height)));
}

}  // namespace engine
