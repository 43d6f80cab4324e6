#pragma once
// A wallet (cash, stars, or one character's card stack) with its balance saved under "<Label>_save_data".
// The balance never goes below 0 and never wraps past the int range: an add saturates, and a deduct
// larger than the balance is refused. Every change is written to the store before Update and
// CurrencyInAccountUpdated are raised.
#include "engine/assets/AssetReference.h"
#include "engine/assets/DataAsset.h"
#include "engine/events/Event.h"
#include "framework/ICleanupOnExitingPlaymode.h"

#include <cstdint>
#include <string>

namespace Dorvane::Currencies {

class Currency : public engine::DataAsset, public KorvaKit::ResetAndCleanupUtilities::ICleanupOnExitingPlaymode {
    DORVANE_OBJECT(Currency, engine::DataAsset)

public:
    // Why currency moves.
    enum class FlowType : std::int32_t { RewardedAd = 0, LevelCompleted = 1, PurchasedSomething = 2, Other = 3 };

    std::string Icon;
    // Prefix of the saved key; no two wallets may share it.
    std::string Label;
    engine::AssetReference Model;
    // The balance while nothing is saved.
    std::int32_t StartingAmount = 0;

    // The balance.
    std::int32_t CurrencyInAccount = 0;
    // An in-mission tally; nothing in play adds to it.
    std::int32_t CurrencyInCollection = 0;

    engine::Event<Currency, int, int> CurrencyInAccountUpdated;  // previous, new
    engine::Event<Currency> Update;

    std::string SaveKey() const { return Label + "_save_data"; }

    // Balance := the saved value, or StartingAmount when nothing (or a negative value) is saved; nothing
    // is written. Raises Update.
    void Initialize();
    // The same read without the event.
    void LoadData();
    // Balance := max(amount, 0), written; Update when sentEvent.
    void SetCurrencyAmount(int amount, bool sentEvent);
    void SaveData();
    // Adds |amount|, saturating at the int range. Returns what was credited.
    int AddToAccount(int amount, FlowType flowType, const std::string& place, bool sentEvent = true);
    // Takes |amount|. A balance that is short refuses the deduct: false, and nothing changes.
    bool DeductFromAccount(int amount, FlowType flowType, const std::string& place);
    bool CanAfford(int amount) const;
    void Refresh() { Update.Raise(); }
    void ClearCollection() { CurrencyInCollection = 0; }
    bool IsEmpty() const { return CurrencyInAccount <= 0; }

    // Removes every subscriber of both events.
    void Cleanup() override;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<Currency>& t);

private:
    int ReadSavedBalance() const;
};

}  // namespace Dorvane::Currencies
