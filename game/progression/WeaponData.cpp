/*
 * Combines a weapon's authored tiers with its saved progress. The saved tier is read from
 * PlayerPrefs, clamped to the Stats list, and the equipped attachments' bonuses are added to a
 * copy of that tier. OnEnable links the tier rewards to the weapon and claims the saved keys
 * before it turns to the unlock, purchase and attachment state. Other methods look up the
 * attachment tied to a tier, pick the next locked attachment to offer and keep the tier rewards in
 * step with the accepted attachments.
 */
#include "game/progression/WeaponData.h"

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ContentError.h"
#include "game/progression/SaveKeys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace Dorvane::Data {
namespace {

// Callers add in 64 bits and clamp here, because overflow of a signed 32-bit sum is undefined.
std::int32_t Saturate(long long value) {
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void StatReward::Reflect(engine::TypeBuilder<StatReward>& t) {
    t.Field("m_UnlockAtTier", &StatReward::m_UnlockAtTier)
        .Field("m_AttachmentData", &StatReward::m_AttachmentData)
        .Field("m_WeaponData", &StatReward::m_WeaponData);
}

// Tiers count from 0, so a weapon with five has 4 as its highest. An owner without tiers gives -1.
int StatReward::MaxNoOfStats() const {
    const WeaponData* weapon = m_WeaponData.Get();
    return weapon ? static_cast<int>(weapon->Stats.size()) - 1 : 0;
}

std::vector<AttachmentData*> StatReward::AttachmentsData() const {
    std::vector<AttachmentData*> out;
    WeaponData* weapon = m_WeaponData.Get();
    if (!weapon) return out;
    // Entries with no attachment are kept as null, so positions match the weapon's list and
    // callers must test each pointer.
    for (const AttachmentCompatibility& c : weapon->AttachmentCompatibilities()) out.push_back(c.AttachmentData.Get());
    return out;
}

void WeaponData::Reflect(engine::TypeBuilder<WeaponData>& t) {
    t.Field("Class", &WeaponData::Class)
        .Field("m_WeaponSprite", &WeaponData::m_WeaponSprite)
        .Field("m_IconTemplate", &WeaponData::m_IconTemplate)
        .Field("DisplayName", &WeaponData::DisplayName)
        .Field("UniqueName", &WeaponData::UniqueName)
        .Field("Price", &WeaponData::Price)
        .Field("ShotCount", &WeaponData::ShotCount)
        .Field("BurstCount", &WeaponData::BurstCount)
        .Field("DelayBetweenBurst", &WeaponData::DelayBetweenBurst)
        .Field("InitiallyBought", &WeaponData::InitiallyBought)
        .Field("AvailableAsReward", &WeaponData::AvailableAsReward)
        .Field("RewardedAt", &WeaponData::RewardedAt)
        .Field("InitiallyUnlocked", &WeaponData::InitiallyUnlocked)
        .Field("UnlocksAtLevel", &WeaponData::UnlocksAtLevel)
        .Field("WeaponRefLabel", &WeaponData::WeaponRefLabel)
        .Field("Stats", &WeaponData::Stats)
        .Field("StatsReward", &WeaponData::StatsReward)
        .Field("m_RequireScope", &WeaponData::m_RequireScope)
        .Field("m_RequiredMuzzle", &WeaponData::m_RequiredMuzzle)
        .Field("m_RequireLaser", &WeaponData::m_RequireLaser)
        .Field("m_RequireGrip", &WeaponData::m_RequireGrip)
        .Field("m_AvailableAttachmentType", &WeaponData::m_AvailableAttachmentType)
        .Field("m_AttachmentCompatibilities", &WeaponData::m_AttachmentCompatibilities)
        .Field("WeaponRef", &WeaponData::WeaponRef)
        .Field("BaseFovMultiplier", &WeaponData::BaseFovMultiplier)
        .Field("PreviewScale", &WeaponData::PreviewScale)
        .Field("PreviewOffset", &WeaponData::PreviewOffset)
        .Field("MainMenuOffset", &WeaponData::MainMenuOffset)
        .Field("DebugTier", &WeaponData::DebugTier)
        .Field("DebugTierNo", &WeaponData::DebugTierNo)
        .Field("LevelMinMax", &WeaponData::LevelMinMax)
        .Field("IsAutomatic", &WeaponData::IsAutomatic)
        .Field("RecoilData", &WeaponData::RecoilData)
        .Field("m_ImportLink", &WeaponData::m_ImportLink)
        .Field("ImportData", &WeaponData::ImportData);
}

void WeaponData::CheckContent(std::vector<engine::ContentError>& problems) const {
    if (UniqueName.empty()) problems.push_back(Problem("UniqueName", "empty: the weapon's saved keys would have no prefix"));
    if (Stats.empty()) problems.push_back(Problem("Stats", "a weapon needs at least one upgrade tier"));
    for (std::size_t i = 0; i < StatsReward.size(); ++i) {
        const int at = StatsReward[i].m_UnlockAtTier;
        // Tier 0 is the starting tier, so rewards begin at 1; with five tiers, 1 to 4 are
        // accepted. A weapon with a single tier can carry no valid reward. The size is cast to int
        // so that a negative tier is compared as negative.
        if (at < 1 || at >= static_cast<int>(Stats.size()))
            problems.push_back(Problem("StatsReward[" + std::to_string(i) + "].m_UnlockAtTier",
                                       "tier " + std::to_string(at) + " is outside 1.." +
                                           std::to_string(static_cast<int>(Stats.size()) - 1) + "; the reward can never be granted"));
    }
}

void WeaponData::OnEnable() {
    KorvaKit::ResetAndCleanupUtilities::RegisterForCleanupOnExitingPlayMode(*this);
    // Only unset owners are filled, so one that is already set is kept.
    for (StatReward& reward : StatsReward)
        if (!reward.m_WeaponData.IsSet()) reward.m_WeaponData.Reset(this);

    // These endings must match the keys under which the weapon's state is saved; one left out
    // would let a clash go unreported. The result of Claim is not used, so a weapon with a
    // clashing key is reported but still loads.
    for (const char* key : {"_unlocked", "_buyState", "_NewUnlocked", "_offeredCount", "_Level", "_AttachmentUnlocksStr",
                            "_AttachmentEquippedStr", "_AttachmentNewStr"})
        SaveKeys::Claim(UniqueName + key, *this, "UniqueName");

    GetUnlockedStatus();
    GetBoughtState();
    LoadAttachmentData();
}

// Returns -1 when there are no tiers, which callers must test before indexing. The early return is
// also needed because std::clamp is undefined when its upper bound lies below the lower.
int WeaponData::ClampTier(int value) const {
    if (Stats.empty()) return -1;
    return std::clamp(value, 0, static_cast<int>(Stats.size()) - 1);
}

// Works on a copy, so the authored tier keeps its own numbers. Price, Spread and FovMultiplier
// pass through unchanged, as attachments carry no bonus for them here.
UpgradableStats WeaponData::WithAttachmentBonuses(const UpgradableStats& tierStats) {
    UpgradableStats composed = tierStats;
    const AttachmentStatData bonus = GetWeaponAttachmentStatData();
    composed.Stats.Damage = Saturate(static_cast<long long>(composed.Stats.Damage) + bonus.Damage);
    composed.Stats.RoundsPerMinute = Saturate(static_cast<long long>(composed.Stats.RoundsPerMinute) + bonus.RoundsPerMinute);
    composed.Stats.TotalAmmunition = Saturate(static_cast<long long>(composed.Stats.TotalAmmunition) + bonus.TotalAmmunition);
    composed.Stats.Accuracy += bonus.Accuracy;
    return composed;
}

UpgradableStats WeaponData::GetCurrentLevelUpgrades() {
    const int saved = engine::PlayerPrefs::GetInt(UpgradeSaveKey(), 0);
    // A saved tier can lie outside the list, for example after tiers were removed: with five tiers
    // a saved 9 becomes 4 and a saved -2 becomes 0. The saved value itself is not rewritten here.
    const int clamped = ClampTier(saved);
    if (clamped < 0) {
        // Logged once per object, since this getter would otherwise repeat the error at each call.
        if (!reportedNoTier)
            engine::log::Error("{}", engine::ContentError(SourceFile(), Name(), "Stats", "no upgrade tier; the weapon has no stats").what());
        reportedNoTier = true;
        return UpgradableStats{};
    }
    tier = clamped;
    // Clamped once more before indexing, so the index stays within Stats whatever Tier() returns.
    return WithAttachmentBonuses(Stats[static_cast<std::size_t>(ClampTier(Tier()))]);
}

std::optional<UpgradableStats> WeaponData::GetNextLevelUpgrades() {
    const int n = static_cast<int>(Stats.size());
    const int saved = engine::PlayerPrefs::GetInt(UpgradeSaveKey(), 0);
    // A negative save counts as tier 0, so its next tier is 1; a plain -1 + 1 would offer tier 0
    // as an upgrade. With five tiers a saved 2 leads to 3, while a saved 4 or 9 leads to 5, which
    // is past the end and gives no value. Capping before the + 1 also keeps a huge save from
    // overflowing.
    const int next = saved < 0 ? 1 : std::min(saved, n - 1) + 1;
    if (next >= n) return std::nullopt;
    return WithAttachmentBonuses(Stats[static_cast<std::size_t>(next)]);
}

AttachmentStatData WeaponData::GetWeaponAttachmentStatData() {
    // Summed in 64 bits and clamped once at the end, so a large bonus followed by a negative one
    // gives the same total in either order. The loop relies on the equipped list holding no null
    // pointers.
    long long damage = 0, rpm = 0, ammo = 0;
    AttachmentStatData sums;
    for (const AttachmentData* attachment : GetEquipedAttachmentData()) {
        damage += attachment->Damage;
        rpm += attachment->RoundsPerMinute;
        ammo += attachment->TotalAmmunition;
        sums.Accuracy += static_cast<float>(attachment->Accuracy);
    }
    sums.Damage = Saturate(damage);
    sums.RoundsPerMinute = Saturate(rpm);
    sums.TotalAmmunition = Saturate(ammo);
    return sums;
}

int WeaponData::CurrentLevel() {
    // Rounds down, so the level rises only when a full TIER_PER_LEVEL of tiers is reached.
    return static_cast<int>(std::floor(static_cast<double>(Tier()) / TIER_PER_LEVEL));
}

// Rounds per minute over 60: the burst count says how the rounds are grouped, not how many there are.
float WeaponData::GetFireRate(int roundPerMinute, [[maybe_unused]] int burstCount) {
    // The result is rounds per second: 600 per minute gives 10.
    return static_cast<float>(roundPerMinute) / 60.0f;
}

// The first reward in list order that names the tier decides, even if its attachment is unset.
// Null therefore means either no reward for that tier or one without an attachment.
AttachmentData* WeaponData::TryGetStateReward(int forTier) const {
    for (const StatReward& reward : StatsReward)
        if (reward.m_UnlockAtTier == forTier) return reward.m_AttachmentData.Get();
    return nullptr;
}

bool WeaponData::IsAvailable(AttachmentType type) const {
    switch (type) {
        case AttachmentType::Scope: return HasFlag(m_AvailableAttachmentType, AvailableAttachmentType::Scope);
        case AttachmentType::Muzzle: return HasFlag(m_AvailableAttachmentType, AvailableAttachmentType::Muzzle);
        case AttachmentType::Laser: return HasFlag(m_AvailableAttachmentType, AvailableAttachmentType::Laser);
        case AttachmentType::Grip: return HasFlag(m_AvailableAttachmentType, AvailableAttachmentType::Grip);
        // No availability flag is consulted for skins. The return after the switch covers values
        // outside the listed types.
        case AttachmentType::Skin: return false;
    }
    return false;
}

// Scores each locked attachment as its position among the locked ones of its type times the type's
// weight, and returns the highest. Two locked scopes score 4 and 8, three locked lasers 3, 6 and
// 9, so the third laser is offered; once it is unlocked, the second scope leads with 8. The result
// points into the weapon's own list and is null when nothing of these types is locked.
AttachmentCompatibility* WeaponData::GetNextRewardableAttachment([[maybe_unused]] const std::vector<AttachmentData*>& ignoreList) {
    constexpr std::array<std::pair<int, AttachmentType>, 4> kGroups{{
        {4, AttachmentType::Scope}, {3, AttachmentType::Laser}, {3, AttachmentType::Muzzle}, {1, AttachmentType::Grip}}};
    std::vector<std::pair<int, AttachmentCompatibility*>> sorted;
    auto& compatibilities = AttachmentCompatibilities();
    for (const auto& [weight, type] : kGroups) {
        std::vector<AttachmentCompatibility*> locked;
        for (AttachmentCompatibility& c : compatibilities)
            if (c.AttachmentData && c.AttachmentData->Type == type && !c.Unlocked) locked.push_back(&c);
        // Counts down to 1 and not to 0, because k is unsigned and also serves as the multiplier.
        // A type with nothing locked adds nothing.
        for (std::size_t k = locked.size(); k >= 1; --k) sorted.emplace_back(static_cast<int>(k) * weight, locked[k - 1]);
    }
    // Stability settles ties by the order of kGroups: with equally many lasers and muzzles locked,
    // the laser comes first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return sorted.empty() ? nullptr : sorted.front().second;
}

void WeaponData::StateRewardsCustomAdd() {
    StatReward reward;
    // OnEnable fills owners only for the rewards present when it runs, so a reward added later
    // gets its owner here. Without one, AttachmentsData would offer no choices.
    reward.m_WeaponData.Reset(this);
    StatsReward.push_back(std::move(reward));
}

// Clears the attachment of each tier reward the weapon no longer accepts; the reward and its tier
// stay in the list. It reads the member list directly, not through AttachmentCompatibilities(),
// which would reload saved state.
void WeaponData::OnAttachmentCompabityListChange() {
    for (auto it = StatsReward.rbegin(); it != StatsReward.rend(); ++it) {
        const AttachmentData* attachment = it->m_AttachmentData.Get();
        const bool accepted = std::any_of(m_AttachmentCompatibilities.begin(), m_AttachmentCompatibilities.end(),
                                          [attachment](const AttachmentCompatibility& c) { return c.Carries(attachment); });
        if (!accepted) it->m_AttachmentData.Reset();
    }
}

}  // namespace Dorvane::Data
