/*
 * Registers the UI enums and component types by hand, in one run with no branches and no state of
 * its own. The enum tables come first, pairing each name with a number, and then one TypeOf call
 * is made per component type. Nothing here discovers types, so a new UI enum or component needs
 * its own line.
 */
#include "engine/ui/RegisterUiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes() {
    // Each number must equal the enumerator's value in its enum, since the two are written
    // separately and a renumbered enum would leave its names standing for other values.
    RegisterEnum<RenderMode>({{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    RegisterEnum<CanvasScaleMode>({{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    RegisterEnum<FillMethod>({{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial360", 3}});
    RegisterEnum<TextAlignment>({{"TopLeft", 0}, {"Top", 1}, {"TopRight", 2}, {"Left", 3}, {"Center", 4},
                                 {"Right", 5}, {"BottomLeft", 6}, {"Bottom", 7}, {"BottomRight", 8}});
    RegisterEnum<SelectionState>({{"Normal", 0}, {"Highlighted", 1}, {"Pressed", 2}, {"Selected", 3}, {"Disabled", 4}});
    RegisterEnum<SelectableTransition>({{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}});
    RegisterEnum<SliderDirection>({{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    // Uses the same nine positions and numbering as TextAlignment, so 4 is the middle in both, but
    // the names differ: "MiddleCenter" belongs here and "Center" there.
    RegisterEnum<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                              {"LowerRight", 8}});
    RegisterEnum<GridCorner>({{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
    RegisterEnum<GridAxis>({{"Horizontal", 0}, {"Vertical", 1}});
    RegisterEnum<GridConstraint>({{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    RegisterEnum<FitMode>({{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
    RegisterEnum<ScrollMovement>({{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});

    // The results are dropped: these calls are made for their effect alone, so they are not dead
    // code to tidy away.
    TypeOf<Material>();
    TypeOf<RectTransform>();
    TypeOf<Canvas>();
    TypeOf<CanvasScaler>();
    TypeOf<CanvasGroup>();
    TypeOf<Graphic>();
    TypeOf<Image>();
    TypeOf<RawImage>();
    TypeOf<Text>();
    TypeOf<RectMask2D>();
    TypeOf<Selectable>();
    TypeOf<Button>();
    TypeOf<Toggle>();
    TypeOf<ToggleGroup>();
    TypeOf<Slider>();
    TypeOf<LayoutElement>();
    TypeOf<LayoutGroup>();
    TypeOf<HorizontalOrVerticalLayoutGroup>();
    TypeOf<HorizontalLayoutGroup>();
    TypeOf<VerticalLayoutGroup>();
    TypeOf<GridLayoutGroup>();
    TypeOf<ContentSizeFitter>();
    TypeOf<ScrollRect>();
}

}  // namespace engine
