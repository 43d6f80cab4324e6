// The weapon's saved progress: flags, tier, offered count and the three attachment lists.
#include "game/progression/WeaponData.h"

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/JsonHelper.h"
#include "game/progression/ProgressionLinks.h"

#include <algorithm>

namespace Dorvane::Data {
namespace {

using engine::PlayerPrefs;
using KorvaKit::Utilities::JsonHelper;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Only a stored 1 counts as true; any other stored number reads as false. A missing key is created
// with the authored value, so after the first read a change to InitiallyUnlocked or
// InitiallyBought no longer affects a player whose key exists.
bool WeaponData::ReadFlag(const std::string& key, bool initial) {
    if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetInt(key, 0) == 1;
    PlayerPrefs::SetInt(key, initial ? 1 : 0);
    return initial;
}

bool WeaponData::GetUnlockedStatus() {
    unlocked = ReadFlag(UnlockSaveKey(), InitiallyUnlocked);
    return unlocked;
}

bool WeaponData::GetBoughtState() {
    buyState = ReadFlag(BuySaveKey(), InitiallyBought);
    return buyState;
}

// Writing the flag also creates its key, so from then on ReadFlag ignores the authored initial
// value, even if no read came first.
void WeaponData::SetUnlocked(bool value) {
    unlocked = value;
    PlayerPrefs::SetInt(UnlockSaveKey(), value ? 1 : 0);
}

void WeaponData::SetBuyState(bool value) {
    buyState = value;
    PlayerPrefs::SetInt(BuySaveKey(), value ? 1 : 0);
}

// Unlike the unlocked and bought flags, a missing key is read as false and is not created.
bool WeaponData::NewUnlocked() {
    newUnlocked = PlayerPrefs::GetInt(NewRewardSaveKey(), 0) != 0;
    return newUnlocked;
}

void WeaponData::SetNewUnlocked(bool value) {
    newUnlocked = value;
    PlayerPrefs::SetInt(NewRewardSaveKey(), value ? 1 : 0);
}

int WeaponData::Offered() {
    offeredCount = PlayerPrefs::GetInt(OfferedSaveKey(), 0);
    return offeredCount;
}

void WeaponData::SetOffered(int count) {
    offeredCount = count;
    PlayerPrefs::SetInt(OfferedSaveKey(), count);
}

// -1 marks the cache as unknown, and only then is the store read. The debug tier is returned
// without touching the cache, so switching DebugTier off brings the real tier back. The value is
// not clamped to the size of Stats here.
int WeaponData::Tier() {
    if (DebugTier) return DebugTierNo;
    if (tier == -1) tier = PlayerPrefs::GetInt(UpgradeSaveKey(), 0);
    return tier;
}

std::vector<AttachmentCompatibility>& WeaponData::AttachmentCompatibilities() {
    LoadAttachmentData();
    return m_AttachmentCompatibilities;
}

// A list whose key is missing starts from the authored flags; the lists that are present keep what they
// hold, so losing one key never wipes the others.
void WeaponData::LoadAttachmentData() {
    const std::string unlockKey = AttachmentsUnlockSaveKey();
    const std::string equippedKey = AttachmentsEquippedSaveKey();
    const std::string newKey = AttachmentsNewSaveKey();
    const bool hasUnlocks = PlayerPrefs::HasKey(unlockKey);
    const bool hasEquipped = PlayerPrefs::HasKey(equippedKey);
    const bool hasNew = PlayerPrefs::HasKey(newKey);
    const std::string unlocks = hasUnlocks ? PlayerPrefs::GetString(unlockKey) : std::string();
    const std::string equipped = hasEquipped ? PlayerPrefs::GetString(equippedKey) : std::string();
    const std::string tagged = hasNew ? PlayerPrefs::GetString(newKey) : std::string();
    // The text comparison is what keeps unsaved flag changes alive: a listener that reloads while
    // a setter is raising its event finds the same texts, stops here and does not overwrite the
    // new flag. A missing key must get past this test so that its list is written again.
    if (attachmentsLoaded && hasUnlocks && hasEquipped && hasNew && unlocks == attachmentsUnlockString &&
        equipped == attachmentsEquppedString && tagged == attachmentsNewString)
        return;  // the flags in memory already are these lists

    // An entry without an attachment yields an empty name. The null tests beside each lookup stop
    // such an entry from matching an empty name in a saved list.
    const auto nameOf = [](const AttachmentCompatibility& c) { return c.AttachmentData ? c.AttachmentData->Name() : std::string(); };
    bool missing = false;
    if (hasUnlocks) {
        const auto names = JsonHelper::FromJson<std::string>(unlocks, unlockKey);
        // A saved name that no entry carries sets nothing here, and the next save drops it because
        // the lists are rebuilt from the entries.
        for (AttachmentCompatibility& c : m_AttachmentCompatibilities) c.Unlocked = c.AttachmentData && Contains(names, nameOf(c));
    } else {
        for (AttachmentCompatibility& c : m_AttachmentCompatibilities) c.Unlocked = c.InitiallyUnlocked;
        missing = true;
    }
    if (hasEquipped) {
        equippedAttachmentsName = JsonHelper::FromJson<std::string>(equipped, equippedKey);
        for (AttachmentCompatibility& c : m_AttachmentCompatibilities)
            c.Equipped = c.AttachmentData && Contains(equippedAttachmentsName, nameOf(c));
    } else {
        // equippedAttachmentsName is not refreshed in this branch; the save at the end rebuilds it
        // from these flags.
        for (AttachmentCompatibility& c : m_AttachmentCompatibilities) c.Equipped = c.InitiallyEquipped;
        missing = true;
    }
    if (hasNew) {
        const auto names = JsonHelper::FromJson<std::string>(tagged, newKey);
        for (AttachmentCompatibility& c : m_AttachmentCompatibilities) c.IsNew = c.AttachmentData && Contains(names, nameOf(c));
    } else {
        missing = true;  // the new tags keep what memory holds (none on a first start)
    }
    attachmentsUnlockString = unlocks;
    attachmentsEquppedString = equipped;
    attachmentsNewString = tagged;
    attachmentsLoaded = true;
    // Writes all three lists, including the ones just read, so every key exists afterwards and the
    // next load can take the early return.
    if (missing) SaveAttachmentData();
}

// Rebuilds each list from the flags, in entry order, and skips entries without an attachment. The
// remembered texts are replaced together with the stored ones, so the next load sees no difference
// and does not parse what was just written.
void WeaponData::SaveAttachmentData() {
    std::vector<std::string> unlocks, equipped, tagged;
    for (const AttachmentCompatibility& c : m_AttachmentCompatibilities) {
        if (!c.AttachmentData) continue;
        const std::string& name = c.AttachmentData->Name();
        if (c.Unlocked) unlocks.push_back(name);
        if (c.Equipped) equipped.push_back(name);
        if (c.IsNew) tagged.push_back(name);
    }
    equippedAttachmentsName = equipped;
    attachmentsUnlockString = JsonHelper::ToJson(unlocks);
    attachmentsEquppedString = JsonHelper::ToJson(equipped);
    attachmentsNewString = JsonHelper::ToJson(tagged);
    attachmentsLoaded = true;
    PlayerPrefs::SetString(AttachmentsUnlockSaveKey(), attachmentsUnlockString);
    PlayerPrefs::SetString(AttachmentsEquippedSaveKey(), attachmentsEquppedString);
    PlayerPrefs::SetString(AttachmentsNewSaveKey(), attachmentsNewString);
    PlayerPrefs::Save();
}

// Follows the order of the saved names. The inner break gives at most one result per name even if
// several entries share it, and a name the weapon does not accept adds nothing.
std::vector<AttachmentData*> WeaponData::GetEquipedAttachmentData() {
    LoadAttachmentData();
    std::vector<AttachmentData*> equipped;
    for (const std::string& name : equippedAttachmentsName) {
        for (const AttachmentCompatibility& c : m_AttachmentCompatibilities) {
            if (c.AttachmentData && c.AttachmentData->Name() == name) {
                equipped.push_back(c.AttachmentData.Get());
                break;
            }
        }
    }
    return equipped;
}

void WeaponData::ReportEquip(AttachmentData& attachment) {
    if (IProgressionAnalytics* analytics = ProgressionLinks::Analytics()) analytics->TrackWeaponAttachmentEquip(*this, attachment);
}

void WeaponData::SetAttachmentAsEquipped(bool isEqupped, AttachmentData* attachment) {
    if (!attachment) return;
    LoadAttachmentData();
    int matches = 0;
    // Every entry that carries the attachment gets the flag, whereas UnlockAttachment changes only
    // the first. Reports wait until the lists are saved, one per changed entry.
    for (AttachmentCompatibility& c : m_AttachmentCompatibilities) {
        if (!c.Carries(attachment)) continue;
        c.Equipped = isEqupped;
        ++matches;
    }
    SaveAttachmentData();
    for (int i = 0; i < matches; ++i) ReportEquip(*attachment);
}

bool WeaponData::UnlockAttachment(AttachmentData* attachment, bool showNotification) {
    if (!attachment) return false;
    // Loading first matters because the save below writes all three lists from memory; stale flags
    // would overwrite newer stored ones.
    LoadAttachmentData();
    auto it = std::find_if(m_AttachmentCompatibilities.begin(), m_AttachmentCompatibilities.end(),
                           [attachment](const AttachmentCompatibility& c) { return c.Carries(attachment); });
    if (it == m_AttachmentCompatibilities.end()) return false;
    it->Unlocked = true;
    if (showNotification) {
        it->IsNew = true;
        OnAttachmentNewStateChange.Raise();
    }
    SaveAttachmentData();
    return true;
}

void WeaponData::SetAttachmentAsNew(AttachmentData* attachment, bool isNew) {
    LoadAttachmentData();
    auto it = std::find_if(m_AttachmentCompatibilities.begin(), m_AttachmentCompatibilities.end(),
                           [attachment](const AttachmentCompatibility& c) { return c.Carries(attachment); });
    if (it == m_AttachmentCompatibilities.end()) {
        engine::log::Warning("{}: {} does not accept attachment \"{}\"; its new tag is left alone", SourceFile(), Name(),
                             attachment ? attachment->Name() : std::string("<none>"));
        return;
    }
    it->IsNew = isNew;
    OnAttachmentNewStateChange.Raise();
    SaveAttachmentData();
}

void WeaponData::UnlockAndEquipAttachment(AttachmentData* attachment) {
    if (!attachment) return;
    // An attachment the weapon does not accept must not cost it the one it wears in that slot.
    if (!UnlockAttachment(attachment, false)) {
        engine::log::Warning("{}: {} does not accept attachment \"{}\"; nothing is unlocked or equipped", SourceFile(),
                             Name(), attachment->Name());
        return;
    }
    // Frees the slot before equipping, since nothing else here keeps two attachments of one type
    // from being worn together. The loop runs over a returned copy, so the saves inside
    // SetAttachmentAsEquipped can rebuild the name list safely. If the attachment is already worn,
    // it is taken off and put on again.
    for (AttachmentData* equipped : GetEquipedAttachmentData()) {
        if (equipped->Type == attachment->Type) {
            SetAttachmentAsEquipped(false, equipped);
            break;
        }
    }
    SetAttachmentAsEquipped(true, attachment);
}

bool WeaponData::Upgrade() {
    const int tiers = static_cast<int>(Stats.size());
    // Counts from the stored tier rather than Tier(), so a debug tier never becomes saved
    // progress. A negative stored value counts as 0.
    const int saved = std::max(0, PlayerPrefs::GetInt(UpgradeSaveKey(), 0));
    // With 5 tiers, a saved 3 moves to 4 and a saved 4 is refused. With no tiers the limit is -1,
    // so even 0 is refused.
    if (saved >= tiers - 1) return false;
    const int next = saved + 1;
    // Must precede the reward lookup, because Tier() would otherwise return the old cached tier.
    tier = next;
    if (AttachmentData* reward = TryGetStateReward(Tier())) UnlockAndEquipAttachment(reward);
    PlayerPrefs::SetInt(UpgradeSaveKey(), next);
    // Raised last, so listeners find the reward granted and the new tier in the store.
    OnWeaponUpgraded.Raise(next, *this);
    return true;
}

void WeaponData::UnlockAsReward() {
    SetBuyState(true);
    // The recorder is optional. When it is called the weapon is already bought, but the new and
    // unlocked flags are not yet written.
    if (IRewardRecorder* recorder = ProgressionLinks::RewardRecorder()) recorder->SetReward(this);
    SetNewUnlocked(true);
    SetUnlocked(true);
}

// Answers from the flags in memory without reloading, so the lists must have been loaded first;
// after Cleanup it returns false until the next load. An attachment the weapon does not accept
// also gives false.
bool WeaponData::IsAttachmentUnlocked(const AttachmentData* attachment) const {
    for (const AttachmentCompatibility& c : m_AttachmentCompatibilities)
        if (c.Carries(attachment)) return c.Unlocked;
    return false;
}

bool WeaponData::IsAttachmentNewUnlocked(const AttachmentData* attachment) const {
    for (const AttachmentCompatibility& c : m_AttachmentCompatibilities)
        if (c.Carries(attachment)) return c.IsNew;
    return false;
}

// Skins are left out of this total, but the count by type includes them when asked. With one new
// skin and two other new attachments, this returns 2 and the count for Skin returns 1.
int WeaponData::GetTotalNumberOfNewAttachment() const {
    return static_cast<int>(std::count_if(m_AttachmentCompatibilities.begin(), m_AttachmentCompatibilities.end(),
                                          [](const AttachmentCompatibility& c) {
                                              return c.IsNew && c.AttachmentData && c.AttachmentData->Type != AttachmentType::Skin;
                                          }));
}

int WeaponData::GetTotalNumberOfNewAttachmentByType(AttachmentType type) const {
    return static_cast<int>(std::count_if(m_AttachmentCompatibilities.begin(), m_AttachmentCompatibilities.end(),
                                          [type](const AttachmentCompatibility& c) {
                                              return c.IsNew && c.AttachmentData && c.AttachmentData->Type == type;
                                          }));
}

// Clears memory only; the saved progress stays in the store.
void WeaponData::Cleanup() {
    unlocked = false;
    buyState = false;
    Selected = false;
    Weapon.Reset();
    tier = -1;
    for (AttachmentCompatibility& c : m_AttachmentCompatibilities) {
        c.Unlocked = false;
        c.Equipped = false;
        c.IsNew = false;
    }
    equippedAttachmentsName.clear();
    // Forces the next load to parse again. The remembered texts still equal the stored ones, so
    // without this the early return would leave every flag cleared.
    attachmentsLoaded = false;
}

}  // namespace Dorvane::Data
