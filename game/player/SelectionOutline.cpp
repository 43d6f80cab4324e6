/*
 * Marks an object as selected by moving its mesh renderers to the outline render layer and back.
 * Awake gathers the renderers of the hierarchy; Start notes the layer to return to, connects the
 * room and death events and sends the colour. OnSelect works only while _isEnabled is true, which
 * the room event sets and the death event clears. No separate selected flag is kept: the
 * renderers' layer is the state.
 */
#include "game/player/SelectionOutline.h"

#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/Outline.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/Character.h"
#include "game/flow/Room.h"

namespace Dorvane {

bool SelectionOutline::EnableHullOutline = true;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.SelectionOutline.EnableHullOutline",
                                             [] { SelectionOutline::EnableHullOutline = true; }};
// Ties the constant to the engine's outline layer at compile time; changing one alone stops the
// build.
static_assert(SelectionOutline::OUTLINE_LAYER == engine::kOutlineLayer);
}  // namespace

void SelectionOutline::Reflect(engine::TypeBuilder<SelectionOutline>& t) {
    t.Field("m_SelectionColor", &SelectionOutline::m_SelectionColor).Field("m_DisableOnDeath", &SelectionOutline::m_DisableOnDeath);
}

void SelectionOutline::Awake() { CollectRenderers(); }

void SelectionOutline::CollectRenderers() {
    _renderers.clear();
    GetObject().ForEachInHierarchy([this](engine::SceneObject& object) {
        for (engine::MeshRenderer* renderer : object.GetComponents<engine::MeshRenderer>()) _renderers.emplace_back(renderer);
    });
}

void SelectionOutline::Start() {
    // A character's skin model may be built after this woke (its set-up runs in creation order).
    if (_renderers.empty()) CollectRenderers();
    // Must be read before a selection moves the renderers, or deselecting would return them to the
    // outline layer. The first renderer's layer stands for the whole set.
    if (!_renderers.empty() && _renderers.front()) _originalLayer = _renderers.front()->RenderLayer();
    if (auto* room = GetComponentInParent<Environment::Room>(true)) Listen(room->OnRoomReached, [this] { EnableOutline(); });
    if (m_DisableOnDeath)
        if (auto* character = GetComponent<Characters::Character>())
            Listen(character->OnDead, [this](Characters::Character&) { DisableOutline(); });
    UpdateOutlineColor();
}

void SelectionOutline::UpdateOutlineColor() {
    for (const auto& renderer : _renderers)
        if (renderer) renderer->SetColorParameter(engine::kOutlineColorProperty, m_SelectionColor);
}

void SelectionOutline::SetLayer(int layer) {
    for (const auto& renderer : _renderers)
        if (renderer) renderer->SetRenderLayer(layer);
}

void SelectionOutline::OnSelect() {
    if (EnableHullOutline && _isEnabled) SetLayer(OUTLINE_LAYER);
}

void SelectionOutline::OnDeselect() { SetLayer(_originalLayer); }

void SelectionOutline::DisableOutline() {
    _isEnabled = false;
    // Clearing the flag only blocks later selections; an outline showing now has to be taken off
    // as well.
    SetLayer(_originalLayer);
}

bool SelectionOutline::IsSelected() const {
    for (const auto& renderer : _renderers)
        if (renderer && renderer->RenderLayer() == OUTLINE_LAYER) return true;
    return false;
}

}  // namespace Dorvane
