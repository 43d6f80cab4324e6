/*
 * Registers the press and release tuning under the members' own names; DownData and UpData are
 * nested values whose fields are described by the separate PopAnimationData registration.
 */
#include "framework/ButtonClickPopData.h"

namespace KorvaKit::UI {

void ButtonClickPopData::PopAnimationData::Reflect(engine::TypeBuilder<PopAnimationData>& t) {
    t.Field("Ease", &PopAnimationData::Ease);
    t.Field("Duration", &PopAnimationData::Duration);
    t.Field("OverShoot", &PopAnimationData::OverShoot);
}

void ButtonClickPopData::Reflect(engine::TypeBuilder<ButtonClickPopData>& t) {
    t.Field("ClickScale", &ButtonClickPopData::ClickScale);
    t.Field("DownData", &ButtonClickPopData::DownData);
    t.Field("UpData", &ButtonClickPopData::UpData);
}

}  // namespace KorvaKit::UI
