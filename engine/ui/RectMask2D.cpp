/*
 * Reports a drawing change to the UI system, if there is one, when the mask is enabled or
 * disabled.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/UISystem.h"

namespace engine {

void RectMask2D::OnEnable() {
    if (UISystem* ui = UISystem::Of(*this)) ui->DrawChanged(GetObject());
}

void RectMask2D::OnDisable() {
    if (UISystem* ui = UISystem::Of(*this)) ui->DrawChanged(GetObject());
}

}  // namespace engine
