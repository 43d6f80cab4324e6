#pragma once
// One weapon: its class, names, price, shot settings, unlock rules, upgrade tiers, tier rewards and the
// attachments it accepts, plus its saved progress.
//
// Saved state lives in the preference store under keys that begin with UniqueName ("_unlocked",
// "_buyState", "_NewUnlocked", "_offeredCount", "_Level" and the three attachment lists). The store is
// the truth: every read of a flag goes back to it, and every read of the attachment compatibilities
// reloads the lists first, so a change written by any path is seen at once. Changes are written before
// the event that announces them, except that tagging an attachment new raises OnAttachmentNewStateChange
// before the lists are saved (the badges count from the flags in memory, already changed).
#include "engine/assets/AssetReference.h"
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "framework/HelperPose.h"
#include "framework/ICleanupOnExitingPlaymode.h"
#include "framework/SerializableDictionary.h"
#include "game/progression/AttachmentCompatibility.h"
#include "game/progression/AttachmentData.h"
#include "game/progression/BalancingTable.h"
#include "game/progression/LevelRange.h"
#include "game/progression/StatData.h"
#include "game/progression/StatReward.h"
#include "game/progression/WeaponRecoilData.h"
#include "game/progression/WeaponTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Dorvane::Data {

class WeaponData : public engine::DataAsset, public KorvaKit::ResetAndCleanupUtilities::ICleanupOnExitingPlaymode {
    DORVANE_OBJECT(WeaponData, engine::DataAsset)

public:
    static constexpr int TIER_PER_LEVEL = 6;

    // ---- authored ----
    WeaponClass Class = WeaponClass::Pistol;
    std::string m_WeaponSprite;
    engine::AssetReference m_IconTemplate;
    std::string DisplayName;
    // Prefix of every saved key and the weapon's name in analytics.
    std::string UniqueName;
    // Shop price; the remote multiplier never applies to it.
    std::int32_t Price = 0;
    std::int32_t ShotCount = 1;
    std::int32_t BurstCount = 1;
    float DelayBetweenBurst = 0.0f;
    bool InitiallyBought = false;
    bool AvailableAsReward = false;
    std::int32_t RewardedAt = 0;
    bool InitiallyUnlocked = false;
    // Completed-level count from which the weapon unlocks.
    std::int32_t UnlocksAtLevel = 0;
    // Label of the downloadable content that holds the weapon's model.
    engine::AssetReference WeaponRefLabel;
    // The upgrade tiers, index = tier; at least one.
    std::vector<UpgradableStats> Stats;
    std::vector<StatReward> StatsReward;
    bool m_RequireScope = false;
    bool m_RequiredMuzzle = false;
    bool m_RequireLaser = false;
    bool m_RequireGrip = false;
    AvailableAttachmentType m_AvailableAttachmentType = AvailableAttachmentType::None;
    std::vector<AttachmentCompatibility> m_AttachmentCompatibilities;
    // The weapon's object template, loaded on demand by the player's weapon set-up.
    engine::AssetReference WeaponRef;
    float BaseFovMultiplier = 1.0f;
    engine::Vec3 PreviewScale{1.0f, 1.0f, 1.0f};
    engine::Vec3 PreviewOffset{0.0f, 0.0f, 0.0f};
    // The weapon's pose in the main menu.
    KorvaKit::Utilities::Helper::TransformOffset MainMenuOffset;
    bool DebugTier = false;
    std::int32_t DebugTierNo = 0;
    LevelRange LevelMinMax;
    bool IsAutomatic = false;
    WeaponRecoilData RecoilData;
    std::string m_ImportLink;
    // Balancing-table text for Import() without an argument.
    std::string ImportData;

    // ---- run time ----
    // The player's weapon component built from WeaponRef, and the loaded weapon object.
    engine::Ref<engine::Component> Weapon;
    engine::Ref<engine::SceneObject> LoadedWeapon;
    bool Selected = false;

    engine::Event<WeaponData> OnAttachmentNewStateChange;
    engine::Event<WeaponData, int, WeaponData&> OnWeaponUpgraded;

    // ---- stats ----
    // The current tier's stats plus the equipped attachments' bonuses; refreshes the tier cache.
    UpgradableStats GetCurrentLevelUpgrades();
    // The next tier plus the same bonuses; none at the last tier.
    std::optional<UpgradableStats> GetNextLevelUpgrades();
    AttachmentStatData GetWeaponAttachmentStatData();
    // Displayed level step: floor(Tier / 6).
    int CurrentLevel();
    // Shots per second of a rate of fire.
    static float GetFireRate(int roundPerMinute, int burstCount);
    // The attachment of the first tier reward for `tier`, or null.
    AttachmentData* TryGetStateReward(int forTier) const;
    bool IsAvailable(AttachmentType type) const;
    bool HasNoAvailableAttachmentType() const { return m_AvailableAttachmentType == AvailableAttachmentType::None; }
    // The locked attachment the weapon would grant next, by slot weight; null when all are unlocked.
    AttachmentCompatibility* GetNextRewardableAttachment(const std::vector<AttachmentData*>& ignoreList);

    bool RequireScope() const { return m_RequireScope; }
    bool RequireMuzzle() const { return m_RequiredMuzzle; }
    bool RequireLaser() const { return m_RequireLaser; }
    bool RequireGrip() const { return m_RequireGrip; }

    // ---- saved state ----
    std::string UnlockSaveKey() const { return UniqueName + "_unlocked"; }
    std::string BuySaveKey() const { return UniqueName + "_buyState"; }
    std::string NewRewardSaveKey() const { return UniqueName + "_NewUnlocked"; }
    std::string OfferedSaveKey() const { return UniqueName + "_offeredCount"; }
    std::string UpgradeSaveKey() const { return UniqueName + "_Level"; }
    std::string AttachmentsUnlockSaveKey() const { return UniqueName + "_AttachmentUnlocksStr"; }
    std::string AttachmentsEquippedSaveKey() const { return UniqueName + "_AttachmentEquippedStr"; }
    std::string AttachmentsNewSaveKey() const { return UniqueName + "_AttachmentNewStr"; }

    bool Unlocked() { return GetUnlockedStatus(); }
    void SetUnlocked(bool value);
    bool BuyState() { return GetBoughtState(); }
    void SetBuyState(bool value);
    bool NewUnlocked();
    void SetNewUnlocked(bool value);
    int Offered();
    void SetOffered(int count);
    // DebugTierNo while DebugTier is set; else the cached tier, loaded from "_Level" when not yet known.
    int Tier();
    // Sets the cache only.
    void SetTier(int value) { tier = value; }

    // First read of a missing flag writes the authored initial value.
    bool GetUnlockedStatus();
    bool GetBoughtState();

    // The accepted attachments with their flags reloaded from the store.
    std::vector<AttachmentCompatibility>& AttachmentCompatibilities();
    void LoadAttachmentData();
    void SaveAttachmentData();
    std::vector<AttachmentData*> GetEquipedAttachmentData();
    void SetAttachmentAsEquipped(bool isEqupped, AttachmentData* attachment);
    // False when the weapon does not accept the attachment.
    bool UnlockAttachment(AttachmentData* attachment, bool showNotification);
    void SetAttachmentAsNew(AttachmentData* attachment, bool isNew);
    void UnlockAndEquipAttachment(AttachmentData* attachment);
    // One tier up with its reward; false (and nothing changed) at the last tier.
    bool Upgrade();
    // A weapon granted by a chest or a reward screen: bought, pending for the menu, new, unlocked.
    void UnlockAsReward();

    bool IsAttachmentUnlocked(const AttachmentData* attachment) const;
    bool IsAttachmentNewUnlocked(const AttachmentData* attachment) const;
    int GetTotalNumberOfNewAttachment() const;
    int GetTotalNumberOfNewAttachmentByType(AttachmentType type) const;

    void Cleanup() override;

    // ---- balancing table ----
    // Replaces the header values and tiers with the table's, but only when every row is sound and every
    // tier reward still names an existing tier; otherwise nothing changes and the errors are returned.
    std::vector<TableError> Import(const std::string& text);
    std::vector<TableError> Import() { return Import(ImportData); }
    // Errors the table would give for this weapon (its tier rewards included), without changing it.
    std::vector<TableError> CheckImport(const WeaponTableParse& parsed) const;
    void ApplyImport(const WeaponTable& table);
    // The weapon's balancing table, which Import reads back to the same values.
    std::string Export() const;

    // ---- editor hooks ----
    void StateRewardsCustomAdd();
    void OnAttachmentCompabityListChange();

    void OnEnable() override;
    void CheckContent(std::vector<engine::ContentError>& problems) const override;

    static void Reflect(engine::TypeBuilder<WeaponData>& t);

private:
    bool ReadFlag(const std::string& key, bool initial);
    // Clamped index of the tier to use; -1 when the weapon has no tier.
    int ClampTier(int value) const;
    UpgradableStats WithAttachmentBonuses(const UpgradableStats& tierStats);
    void ReportEquip(AttachmentData& attachment);

    bool unlocked = false;
    bool buyState = false;
    bool newUnlocked = false;
    int offeredCount = 0;
    int tier = -1;
    std::vector<std::string> equippedAttachmentsName;
    // The last texts loaded or saved; an unchanged store text is not parsed again.
    std::string attachmentsUnlockString;
    std::string attachmentsEquppedString;
    std::string attachmentsNewString;
    bool attachmentsLoaded = false;
    bool reportedNoTier = false;
};

// Level number → weapon; authored, read by nothing in play.
using WeaponUnlockSchedule = KorvaKit::Utilities::SerializableDictionary<int, engine::Ref<WeaponData>>;

}  // namespace Dorvane::Data
