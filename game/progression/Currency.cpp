/*
 * Keeps a wallet's balance in memory and in the player preferences. Adding and deducting both work
 * out the new balance in 64 bits and pass it to SetCurrencyAmount, which clamps, saves and may
 * raise Update. They then raise CurrencyInAccountUpdated with the old and new balance and report
 * the flow to analytics when it is present. Initialize or LoadData has to run before the balance
 * reflects what was saved.
 */
#include "game/progression/Currency.h"

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/ProgressionLinks.h"
#include "game/progression/SaveKeys.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Dorvane::Currencies {
namespace {

using engine::device::PublisherFlowReason;
using engine::device::PublisherFlowType;

// Held as a 64-bit value so that sums compared with it are not narrowed first.
constexpr long long kMax = std::numeric_limits<std::int32_t>::max();

// |amount| without overflow: |INT_MIN| does not fit an int, so it is held at INT_MAX.
long long Magnitude(int amount) { return std::min(std::llabs(static_cast<long long>(amount)), kMax); }

PublisherFlowReason ReasonOf(Currency::FlowType flowType) {
    switch (flowType) {
        case Currency::FlowType::RewardedAd: return PublisherFlowReason::RewardedVideoAd;
        case Currency::FlowType::LevelCompleted: return PublisherFlowReason::Progression;
        default: return PublisherFlowReason::Other;
    }
}

}  // namespace

void Currency::Reflect(engine::TypeBuilder<Currency>& t) {
    t.Field("Icon", &Currency::Icon)
        .Field("Label", &Currency::Label)
        .Field("Model", &Currency::Model)
        .Field("StartingAmount", &Currency::StartingAmount);
}

void Currency::OnEnable() {
    KorvaKit::ResetAndCleanupUtilities::RegisterForCleanupOnExitingPlayMode(*this);
    // The key is built from Label alone, so two wallets with the same Label would overwrite each
    // other's balance.
    SaveKeys::Claim(SaveKey(), *this, "Label");
    if (StartingAmount < 0)
        engine::log::Warning("{}: StartingAmount {} is negative; a new wallet starts at 0", SourceFile(), StartingAmount);
}

int Currency::ReadSavedBalance() const {
    // The default of -1 tells a missing key from a saved 0: with a StartingAmount of 50, a missing
    // key gives 50, but a spent wallet saved as 0 stays at 0.
    const int saved = engine::PlayerPrefs::GetInt(SaveKey(), -1);
    return saved < 0 ? std::max(StartingAmount, 0) : saved;
}

void Currency::Initialize() {
    CurrencyInCollection = 0;
    CurrencyInAccount = ReadSavedBalance();
    Update.Raise();
}

// Unlike Initialize, this leaves CurrencyInCollection as it is.
void Currency::LoadData() { CurrencyInAccount = ReadSavedBalance(); }

void Currency::SetCurrencyAmount(int amount, bool sentEvent) {
    CurrencyInAccount = std::max(amount, 0);
    SaveData();
    if (sentEvent) Update.Raise();
}

void Currency::SaveData() { engine::PlayerPrefs::SetInt(SaveKey(), CurrencyInAccount); }

int Currency::AddToAccount(int amount, FlowType flowType, const std::string& place, bool sentEvent) {
    const int previous = CurrencyInAccount;
    // Near the limit, 2147483600 plus 100 gives 2147483700, which is above 2147483647, so the
    // wallet stops there and 47 is credited.
    const long long wanted = static_cast<long long>(previous) + Magnitude(amount);
    if (wanted > kMax)
        engine::log::Warning("{}: adding {} to {} would pass the largest balance; the wallet stops at {}", Name(),
                             Magnitude(amount), previous, kMax);
    SetCurrencyAmount(static_cast<int>(std::min(wanted, kMax)), sentEvent);
    // Measured from the balance after the clamp, so analytics and the caller get what really
    // arrived rather than what was asked for.
    const int credited = CurrencyInAccount - previous;
    // Raised even when sentEvent is false; that flag holds back Update only.
    CurrencyInAccountUpdated.Raise(previous, CurrencyInAccount);
    if (IProgressionAnalytics* analytics = ProgressionLinks::Analytics())
        analytics->ResourceFlow(PublisherFlowType::Source, Name(), credited, CurrencyInAccount, ReasonOf(flowType), place);
    return credited;
}

// The sign is ignored, as in the deduct itself: -30 asks for the same balance as 30.
bool Currency::CanAfford(int amount) const { return Magnitude(amount) <= CurrencyInAccount; }

bool Currency::DeductFromAccount(int amount, [[maybe_unused]] FlowType flowType, const std::string& place) {
    const long long taken = Magnitude(amount);
    const int previous = CurrencyInAccount;
    // Refusal comes before any write, event or analytics call. Past this point taken is at most
    // the balance, so the subtraction cannot go below 0 and the cast to int fits.
    if (taken > previous) {
        engine::log::Warning("{}: deduct of {} refused at \"{}\": the balance is only {}", Name(), taken, place, previous);
        return false;
    }
    SetCurrencyAmount(previous - static_cast<int>(taken), true);
    CurrencyInAccountUpdated.Raise(previous, CurrencyInAccount);
    if (IProgressionAnalytics* analytics = ProgressionLinks::Analytics())
        analytics->ResourceFlow(PublisherFlowType::Sink, Name(), static_cast<int>(taken), CurrencyInAccount,
                                PublisherFlowReason::Other, place);
    return true;
}

void Currency::Cleanup() {
    CurrencyInAccountUpdated.Clear();
    Update.Clear();
}

}  // namespace Dorvane::Currencies
