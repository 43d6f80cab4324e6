#pragma once
// The arithmetic of the mission's payout. The end-of-level multiplier comes from the remote
// configuration, so it is taken as untrusted: a value that is not a number counts as 1, and any other is
// kept within [0, kMaxMultiplier]. Float-to-int conversions truncate toward zero and saturate, so no
// remote value can make a payout negative, wrap it or reach an undefined conversion.
namespace Dorvane::UI::MissionPayout {

inline constexpr float kMaxMultiplier = 10.0f;

// The remote multiplier as the report uses it (NaN -> 1, clamped to [0, kMaxMultiplier]).
float UsableMultiplier(float remote);
// The current remote value made usable (1 without a remote configuration).
float EndOfLevelMultiplier();
// int of x: truncated toward zero; NaN gives 0, values past the int range stop at its ends.
int Truncate(double x);
// int of (e x amount + fixed), with e already usable; amount is formed as an int product by the caller.
int Scaled(float e, long long amount, int fixed = 0);
// Stars of the headshot row before the multiplier: 1 for no headshot or a share up to 0.3, 2 up to 0.8,
// else 3. The share is a single-precision value compared with double-precision bounds, as always paid.
int HeadshotStars(int headshots, int enemies);

}  // namespace Dorvane::UI::MissionPayout
