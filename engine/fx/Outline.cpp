/*
 * Keeps an outline listed in its world's FxRegistry while it is enabled, and holds a single hull
 * switch shared by all Outline objects.
 */
#include "engine/fx/Outline.h"

#include "engine/fx/FxRegistry.h"
#include "engine/base/StaticReset.h"

namespace engine {

namespace {
bool g_hullOutline = true;
// Turns the switch back on at a static reset, so a value set during one run doesn't carry over
// into the next.
const StaticResetRegistration g_resetHull{"engine::Outline::HullOutline", [] { g_hullOutline = true; }};
}  // namespace

void Outline::Reflect(TypeBuilder<Outline>& t) {
    t.Field("m_Color", &Outline::m_Color).Field("m_Width", &Outline::m_Width).Field("m_Mode", &Outline::m_Mode);
    t.Field("m_BackColor", &Outline::m_BackColor)
        .Field("m_FrontFillColor", &Outline::m_FrontFillColor)
        .Field("m_BackFillColor", &Outline::m_BackFillColor);
}

bool Outline::HullOutlineEnabled() { return g_hullOutline; }
void Outline::SetHullOutlineEnabled(bool enabled) { g_hullOutline = enabled; }

void Outline::OnEnable() {
    if (FxRegistry* registry = FxRegistry::Of(*this)) registry->Outlines().Add(*this);
}

void Outline::OnDisable() {
    if (FxRegistry* registry = FxRegistry::Of(*this)) registry->Outlines().Remove(*this);
}

}  // namespace engine
