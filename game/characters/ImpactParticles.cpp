/*
 * Turns a surface tag into a pooled effect and a sound. Awake makes this component the current one
 * and builds a pool for each variation in its five sets; the static ShowImpactParticle then
 * forwards to it, so callers need no reference to it. Show picks the set by tag, one variation at
 * random and an effect from its pool, turned along the surface normal. A step that finds nothing
 * to show makes it return false.
 */
#include "game/characters/ImpactParticles.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SceneObjectPool.h"
#include "game/characters/CharacterSounds.h"

namespace Dorvane::Characters {

namespace {
// A function-local static is set up on first use, so the reset registration below and Awake can
// both reach it in any initialization order.
ImpactParticles*& Current() {
    static ImpactParticles* current = nullptr;
    return current;
}
const engine::StaticResetRegistration resetCurrent{"Dorvane::Characters::ImpactParticles", [] { Current() = nullptr; }};

// The look rotation along the surface normal; no rotation for a zero normal.
engine::Quat FacingAlong(const engine::Vec3& normal) {
    // The test is on the squared length, so normals shorter than 1e-5 count as zero; they give no
    // usable direction to look along.
    if (glm::dot(normal, normal) < 1e-10f) return engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return engine::math::LookRotation(normal);
}
}  // namespace

// Pool is left out because BuildPools fills it at run time.
void ImpactVariations::Reflect(engine::TypeBuilder<ImpactVariations>& t) { t.Field("m_ImpactPrefab", &ImpactVariations::m_ImpactPrefab); }

void ImpactParticles::Reflect(engine::TypeBuilder<ImpactParticles>& t) {
    t.Field("bloodVariations", &ImpactParticles::bloodVariations)
        .Field("metalVariations", &ImpactParticles::metalVariations)
        .Field("dirtVariations", &ImpactParticles::dirtVariations)
        .Field("concreteVariations", &ImpactParticles::concreteVariations)
        .Field("woodVariations", &ImpactParticles::woodVariations)
        .Field("m_BloodSFX", &ImpactParticles::m_BloodSFX)
        .Field("m_MetalSFX", &ImpactParticles::m_MetalSFX)
        .Field("m_DirtSFX", &ImpactParticles::m_DirtSFX)
        .Field("m_ConcreteSFX", &ImpactParticles::m_ConcreteSFX)
        .Field("m_WoodSFX", &ImpactParticles::m_WoodSFX);
}

ImpactParticles* ImpactParticles::Instance() { return Current(); }

void ImpactParticles::Awake() {
    Current() = this;
    BuildPools(bloodVariations, "Blood");
    BuildPools(metalVariations, "Metal");
    BuildPools(dirtVariations, "Dirt");
    BuildPools(concreteVariations, "Concrete");
    BuildPools(woodVariations, "Wood");
}

void ImpactParticles::OnDestroy() {
    // Cleared just when it still points here: if another instance woke before this one was
    // destroyed, that one stays current.
    if (Current() == this) Current() = nullptr;
}

void ImpactParticles::BuildPools(std::vector<ImpactVariations>& variations, const char* setName) {
    for (std::size_t i = 0; i < variations.size(); ++i) {
        ImpactVariations& variation = variations[i];
        engine::SceneObject& holder = GetWorld().CreateObject(fmt::format("{} impacts {}", setName, i), &GetObject());
        auto* pool = holder.AddComponent<engine::SceneObjectPool>();
        pool->m_CollectionCheck = true;
        pool->m_DefaultCapacity = 10;
        pool->m_MaxSize = 10000;
        const std::string key = variation.m_ImpactPrefab;
        const std::string owner = GetObject().Path();
        // The factory holds its own copies of key and owner because the pool can call it after
        // this function has returned and the locals are gone.
        pool->SetFactory([key, owner](engine::World& world, engine::SceneObject& parent) -> engine::SceneObject* {
            engine::SceneObject* made = engine::Assets(world).Instantiate(key, &parent);
            if (!made) engine::log::Error("ImpactParticles on '{}': impact template '{}' could not be made", owner, key);
            return made;
        });
        variation.Pool.Reset(pool);
    }
}

// Wood and Target share one set. An unknown tag gives two null pointers, so Show tests variations
// before it touches sound.
ImpactParticles::Set ImpactParticles::SetFor(std::string_view tag) {
    if (tag == "Blood") return {&bloodVariations, &m_BloodSFX};
    if (tag == "Metal") return {&metalVariations, &m_MetalSFX};
    if (tag == "Dirt") return {&dirtVariations, &m_DirtSFX};
    if (tag == "Wood" || tag == "Target") return {&woodVariations, &m_WoodSFX};
    if (tag == "Concrete") return {&concreteVariations, &m_ConcreteSFX};
    return {nullptr, nullptr};
}

// Needs no instance, so it says nothing of whether a set is filled. Its tags must match those in
// SetFor: one added just there would be shown but denied here.
bool ImpactParticles::KnowsTag(std::string_view tag) {
    return tag == "Blood" || tag == "Metal" || tag == "Dirt" || tag == "Wood" || tag == "Target" || tag == "Concrete";
}

bool ImpactParticles::ShowImpactParticle(std::string_view particleTag, const engine::Vec3& position, const engine::Vec3& normal,
                                         bool playSFX) {
    ImpactParticles* instance = Current();
    return instance && instance->Show(particleTag, position, normal, playSFX);
}

bool ImpactParticles::Show(std::string_view tag, const engine::Vec3& position, const engine::Vec3& normal, bool playSFX) {
    const Set set = SetFor(tag);
    // A set left empty in the scene shows nothing rather than failing the shot.
    if (!set.variations || set.variations->empty()) return false;
    // The upper bound has to be exclusive: three variations need an index of 0, 1 or 2.
    ImpactVariations& variation = (*set.variations)[static_cast<std::size_t>(engine::random::Range(0, static_cast<int>(set.variations->size())))];
    engine::SceneObjectPool* pool = variation.Pool.Get();
    if (!pool) return false;
    engine::SceneObject* effect = pool->Take(position, FacingAlong(normal));
    if (!effect) return false;
    if (auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
    if (playSFX) CharacterSounds::Play(*set.sound, 1.0f);
    return true;
}

}  // namespace Dorvane::Characters
