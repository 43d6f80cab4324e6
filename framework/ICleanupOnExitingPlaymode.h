#pragma once
// Data assets that hold run-time state (subscribers, counters, lists) and can reset it. Cleanup runs only
// where game code calls it; the registration hooks exist for editor tooling and do nothing in the game.
namespace KorvaKit::ResetAndCleanupUtilities {

class ICleanupOnExitingPlaymode {
public:
    virtual ~ICleanupOnExitingPlaymode() = default;
    virtual void Cleanup() = 0;

    static void Register(ICleanupOnExitingPlaymode* /*obj*/) {}
};

// Called by each implementer from its enable hook; no effect in the game.
inline void RegisterForCleanupOnExitingPlayMode(ICleanupOnExitingPlaymode& /*obj*/) {}

}  // namespace KorvaKit::ResetAndCleanupUtilities
