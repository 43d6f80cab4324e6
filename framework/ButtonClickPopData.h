#pragma once
// How far a pressed button shrinks and how it moves down on press and back up on release.
#include "engine/assets/DataAsset.h"
#include "engine/tween/Ease.h"

namespace KorvaKit::UI {

class ButtonClickPopData : public engine::DataAsset {
    DORVANE_OBJECT(ButtonClickPopData, engine::DataAsset)

public:
    struct PopAnimationData {
        engine::Ease Ease = engine::Ease::Linear;
        float Duration = 0.1f;
        float OverShoot = 0.0f;
        static void Reflect(engine::TypeBuilder<PopAnimationData>& t);
    };

    static void Reflect(engine::TypeBuilder<ButtonClickPopData>& t);

    float ClickScale = 0.9f;
    PopAnimationData DownData;
    PopAnimationData UpData;
};

}  // namespace KorvaKit::UI
