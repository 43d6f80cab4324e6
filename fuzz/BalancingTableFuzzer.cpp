// The balancing tables (weapons, characters, worlds): any text parses to a whole table or errors, and
// what a table accepts holds in the types it is stored in.
#include "fuzz/FuzzSupport.h"
#include "game/flow/LevelManager.h"
#include "game/progression/BalancingTable.h"

#include <cmath>

namespace {

// Broken aborts the process, so a call returns only for a finite value; NaN and both infinities
// end the run with the field's name in the message.
void RequireFinite(float value, const char* field) {
    if (!std::isfinite(value)) dorvane_fuzz::Broken(std::string(field) + " accepted as " + std::to_string(value));
}

}  // namespace

// The first byte picks the parser by its remainder modulo 3 and the remaining bytes are the
// table's text: a first byte of 7 gives 1, the character table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (dorvane_fuzz::QuietLogs(), true);
    (void)quiet;
    // An empty input has no selector byte, and size - 1 would wrap around to a huge length.
    if (size == 0) return 0;
    const std::string text(dorvane_fuzz::AsText(data + 1, size - 1));
    switch (data[0] % 3) {
        case 0: {
            const auto parsed = Dorvane::Data::ParseWeaponTable(text);
            if (!parsed.Ok()) break;
            for (const auto& tier : parsed.table.Tiers) {
                RequireFinite(tier.Stats.Spread, "Spread");
                RequireFinite(tier.Stats.Accuracy, "Accuracy");
                RequireFinite(tier.Stats.FovMultiplier, "FovMultiplier");
                // The negated form also fails for NaN, which a plain "<= 0" test would let pass.
                if (!(tier.Stats.FovMultiplier > 0.0f)) dorvane_fuzz::Broken("FovMultiplier accepted at or below 0");
            }
            // The burst delay is optional: a table without one is accepted and has nothing to
            // check.
            if (parsed.table.DelayBetweenBurst) RequireFinite(*parsed.table.DelayBetweenBurst, "DelayBetweenBurst");
            break;
        }
        case 1: {
            const auto parsed = Dorvane::Data::ParseCharacterTable(text);
            // There is no Ok() test here, so whatever tiers the result holds must be finite, even
            // if the parse also reported problems.
            for (const auto& tier : parsed.tiers) {
                RequireFinite(tier.Speed, "Speed");
                RequireFinite(tier.Accuracy, "Accuracy");
            }
            break;
        }
        default: {
            std::vector<std::pair<float, float>> values;
            std::vector<std::string> problems;
            // The multipliers are judged only when the parser returns true; a refused table ends
            // this input.
            if (!Dorvane::LevelManager::ParseWorldMapTable(text, 4, values, problems)) break;
            for (const auto& [health, damage] : values)
                if (!(std::isfinite(health) && health > 0.0f && std::isfinite(damage) && damage > 0.0f))
                    dorvane_fuzz::Broken("a world multiplier accepted at or below 0, or not finite");
            break;
        }
    }
    return 0;
}
