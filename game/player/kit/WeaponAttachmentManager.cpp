/*
 * Decides which of the weapon's parts are visible and remembers the choice for the getters. Awake
 * settles the magazine and then applies the equipped list without its skin; SetAttachments applies
 * a new list, skin included. The part steps share one pattern: take the first entry of their type,
 * hide the candidate parts, then show the match. Skins work on renderers instead of parts, and
 * skinSlots records what was applied so that ClearSkin can undo it.
 */
#include "game/player/kit/WeaponAttachmentManager.h"

#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/Magazine.h"
#include "game/player/kit/UtilitiesWeapons.h"
#include "game/player/kit/WeaponBehaviour.h"
#include "game/player/kit/WeaponSkinPalette.h"
#include "game/progression/WeaponData.h"

#include <algorithm>

namespace Tessaly::Brackwell {

using Dorvane::Data::AttachmentData;
using Dorvane::Data::AttachmentSkinData;
using Dorvane::Data::AttachmentType;

namespace {

const AttachmentData* FirstOfType(const std::vector<AttachmentData*>& attachments, AttachmentType type) {
    for (const AttachmentData* attachment : attachments)
        if (attachment && attachment->Type == type) return attachment;
    return nullptr;
}

// Matches by the address of the attachment data, so a copy with equal contents finds nothing. The
// early null return matters: without it, a part that has no data would count as the match for an
// absent attachment.
template <typename T>
T* FindPart(const std::vector<engine::Ref<T>>& parts, const AttachmentData* attachment) {
    if (!attachment) return nullptr;
    for (const engine::Ref<T>& part : parts)
        if (part && part->GetAttachmentData() == attachment) return part.Get();
    return nullptr;
}

template <typename T>
void HideAll(const std::vector<engine::Ref<T>>& parts) {
    for (const engine::Ref<T>& part : parts)
        if (part) part->GetObject().SetActive(false);
}

}  // namespace

void WeaponAttachmentManager::Reflect(engine::TypeBuilder<WeaponAttachmentManager>& t) {
    t.Field("m_ScopeDefaultShow", &WeaponAttachmentManager::m_ScopeDefaultShow)
        .Field("m_ScopeDefaultBehaviour", &WeaponAttachmentManager::m_ScopeDefaultBehaviour)
        .Field("m_ScopeArray", &WeaponAttachmentManager::m_ScopeArray)
        .Field("m_MuzzleArray", &WeaponAttachmentManager::m_MuzzleArray)
        .Field("m_LaserArray", &WeaponAttachmentManager::m_LaserArray)
        .Field("m_GripArray", &WeaponAttachmentManager::m_GripArray)
        .Field("m_GunRenderers", &WeaponAttachmentManager::m_GunRenderers)
        .Field("m_MagazineIndex", &WeaponAttachmentManager::m_MagazineIndex)
        .Field("m_MagazineIndexRandom", &WeaponAttachmentManager::m_MagazineIndexRandom)
        .Field("m_MagazineArray", &WeaponAttachmentManager::m_MagazineArray)
        .Field("m_SkinPalette", &WeaponAttachmentManager::m_SkinPalette);
}

MagazineBehaviour* WeaponAttachmentManager::GetEquippedMagazine() const { return magazineBehaviour.Get(); }

void WeaponAttachmentManager::Awake() {
    if (m_MagazineIndexRandom && !m_MagazineArray.empty())
        m_MagazineIndex = engine::random::Range(0, static_cast<int>(m_MagazineArray.size()));
    // Null references are copied too, so positions in this list stay the same as in
    // m_MagazineArray and m_MagazineIndex means the same in both.
    std::vector<Magazine*> magazines;
    for (const engine::Ref<Magazine>& magazine : m_MagazineArray) magazines.push_back(magazine.Get());
    magazineBehaviour = UtilitiesWeapons::SelectAndSetActive(magazines, m_MagazineIndex);

    std::vector<AttachmentData*> equipped;
    if (auto* weapon = GetComponent<WeaponBehaviour>(); weapon && weapon->WeaponData())
        equipped = weapon->WeaponData()->GetEquipedAttachmentData();
    ApplyScope(equipped);
    ApplyMuzzle(equipped);
    ApplyGrip(equipped);
    ApplyLaser(equipped);
}

void WeaponAttachmentManager::SetAttachments(const std::vector<AttachmentData*>& attachments) {
    ApplyScope(attachments);
    ApplyMuzzle(attachments);
    ApplyGrip(attachments);
    ApplyLaser(attachments);
    ApplySkin(attachments);
}

void WeaponAttachmentManager::ApplyScope(const std::vector<AttachmentData*>& attachments) {
    const AttachmentData* wanted = FirstOfType(attachments, AttachmentType::Scope);
    HideAll(m_ScopeArray);
    scopeBehaviour = FindPart(m_ScopeArray, wanted);
    // Nothing listed, or a listed scope with no part here: both end at the default scope. It still
    // counts as equipped when m_ScopeDefaultShow is false and its object is hidden.
    if (!scopeBehaviour) {
        scopeBehaviour = m_ScopeDefaultBehaviour;
        if (m_ScopeDefaultBehaviour) m_ScopeDefaultBehaviour->GetObject().SetActive(m_ScopeDefaultShow);
    } else {
        scopeBehaviour->GetObject().SetActive(true);
    }
}

void WeaponAttachmentManager::ApplyMuzzle(const std::vector<AttachmentData*>& attachments) {
    if (m_MuzzleArray.empty()) return;
    const AttachmentData* wanted = FirstOfType(attachments, AttachmentType::Muzzle);
    HideAll(m_MuzzleArray);
    MuzzleBehaviour* chosen = FindPart(m_MuzzleArray, wanted);
    // An absent or unknown muzzle falls back to the first entry. That entry may itself be a null
    // reference, hence the check before it is shown.
    if (!chosen) chosen = m_MuzzleArray.front().Get();
    muzzleBehaviour = chosen;
    if (chosen) chosen->GetObject().SetActive(true);
}

void WeaponAttachmentManager::ApplyGrip(const std::vector<AttachmentData*>& attachments) {
    if (m_GripArray.empty()) return;
    const AttachmentData* wanted = FirstOfType(attachments, AttachmentType::Grip);
    HideAll(m_GripArray);
    if (!wanted) return;
    gripBehaviour = FindPart(m_GripArray, wanted);
    if (gripBehaviour) gripBehaviour->GetObject().SetActive(true);
}

void WeaponAttachmentManager::ApplyLaser(const std::vector<AttachmentData*>& attachments) {
    if (m_LaserArray.empty()) return;
    const AttachmentData* wanted = FirstOfType(attachments, AttachmentType::Laser);
    HideAll(m_LaserArray);
    if (!wanted) return;
    laserBehaviour = FindPart(m_LaserArray, wanted);
    if (laserBehaviour) laserBehaviour->GetObject().SetActive(true);
}

void WeaponAttachmentManager::ApplySkin(const std::vector<AttachmentData*>& attachments) {
    const AttachmentSkinData* skin = nullptr;
    // An entry marked Skin that is not an AttachmentSkinData casts to null, and the search goes on
    // to the next entry.
    for (const AttachmentData* attachment : attachments)
        if (attachment && attachment->Type == AttachmentType::Skin)
            if ((skin = dynamic_cast<const AttachmentSkinData*>(attachment))) break;
    if (!skin) {
        ClearSkin();
        return;
    }
    // No palette, or a texture it does not list, gives no tint; the target then equals the base
    // colour and the blend below changes nothing.
    const std::optional<engine::Color> tint = m_SkinPalette ? m_SkinPalette->ColorOf(skin->SkinTexture) : std::nullopt;
    for (const RendererReference& reference : m_GunRenderers) {
        engine::MeshRenderer* renderer = reference.m_Renderer.Get();
        if (!renderer) continue;
        for (int index : reference.m_MaterialIndex) {
            // The record is kept for the listed slots, drawn or not, and GetSkinSlot answers from
            // it. Applying another skin overwrites the same keys.
            skinSlots[{renderer, index}] = SkinSlot{skin->SkinTexture, skin->SkinOverlay};
            // The body renderer draws its one material, slot 0, in the skin's tint.
            if (index != 0) continue;
            renderer->SetFloat("_SkinOverlay", skin->SkinOverlay);
            const engine::Color base = renderer->GetColor();
            const engine::Color target = tint.value_or(base);
            // The overlay is the blend weight. With a base red of 0.2, a target red of 0.8 and an
            // overlay of 0.5, the result is 0.2 + 0.6 * 0.5 = 0.5. An overlay of 1.5 counts as 1
            // here, so the mix cannot pass the target, while _SkinOverlay still receives 1.5.
            const float k = std::clamp(skin->SkinOverlay, 0.0f, 1.0f);
            renderer->SetColorParameter("_Color", {base.r + (target.r - base.r) * k, base.g + (target.g - base.g) * k,
                                                   base.b + (target.b - base.b) * k, base.a});
        }
    }
}

void WeaponAttachmentManager::ClearSkin() {
    for (const auto& [slot, skin] : skinSlots) {
        // The key is compared as an address before anything is called through it. The map stores
        // it as const, while the setters need a mutable renderer.
        auto* renderer = const_cast<engine::MeshRenderer*>(slot.first);
        if (slot.second != 0) continue;
        // Only renderers still listed are touched: a slot record never outlives its reference.
        for (const RendererReference& reference : m_GunRenderers)
            if (reference.m_Renderer.Get() == renderer) {
                renderer->SetFloat("_SkinOverlay", 0.0f);
                // Restoring relies on GetColor giving the renderer's own colour and not the _Color
                // parameter that ApplySkin set.
                renderer->SetColorParameter("_Color", renderer->GetColor());
            }
    }
    skinSlots.clear();
}

std::optional<WeaponAttachmentManager::SkinSlot> WeaponAttachmentManager::GetSkinSlot(const engine::MeshRenderer* renderer,
                                                                                     int materialIndex) const {
    auto it = skinSlots.find({renderer, materialIndex});
    if (it == skinSlots.end()) return std::nullopt;
    return it->second;
}

void WeaponAttachmentManager::GetAll() {
    // The tag is a null pointer that just carries the part type into the generic lambda. The array
    // is cleared first, so a repeated call rebuilds it instead of adding duplicates.
    auto collect = [this](auto& array, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        array.clear();
        for (T* part : GetObject().GetComponentsInChildren<T>(true)) array.emplace_back(part);
    };
    collect(m_MuzzleArray, static_cast<MuzzleBehaviour*>(nullptr));
    collect(m_GripArray, static_cast<GripBehaviour*>(nullptr));
    collect(m_ScopeArray, static_cast<ScopeBehaviour*>(nullptr));
    // The default scope has its own field. Kept out of the array, it is neither hidden by HideAll
    // nor returned by FindPart.
    std::erase_if(m_ScopeArray, [this](const engine::Ref<ScopeBehaviour>& scope) { return scope == m_ScopeDefaultBehaviour; });
    collect(m_LaserArray, static_cast<LaserBehaviour*>(nullptr));
    collect(m_MagazineArray, static_cast<Magazine*>(nullptr));
}

}  // namespace Tessaly::Brackwell
