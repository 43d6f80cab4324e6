#pragma once
// RenderTexture: a picture that a camera draws into instead of the screen (Camera::m_TargetTexture) and
// that the UI shows (RawImage), such as a weapon turning on a stand inside a menu panel. It is authored
// as a data asset (assets/<folder>/<id>.json) or made by code; it only describes the picture: the
// renderer keeps the pixels on the GPU while the texture lives, so a headless run pays nothing for it.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"

#include <vector>

namespace engine {

class RenderTexture : public DataAsset {
    DORVANE_OBJECT(RenderTexture, DataAsset)

public:
    static constexpr int kMaxSize = 4096;

    int m_Width = 256;
    int m_Height = 256;
    // Where the camera draws nothing; transparent lets the panel behind the image show through.
    Color m_ClearColor{0.0f, 0.0f, 0.0f, 0.0f};

    static void Reflect(TypeBuilder<RenderTexture>& t);

    // The size in pixels, kept within 1..kMaxSize.
    int Width() const;
    int Height() const;
    void SetSize(int width, int height);
    float Aspect() const { return static_cast<float>(Width()) / static_cast<float>(Height()); }
    const Color& ClearColor() const { return m_ClearColor; }

    void CheckContent(std::vector<ContentError>& problems) const override;
};

}  // namespace engine
