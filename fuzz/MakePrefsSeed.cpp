// Writes a preference store such as a player's saved progress holds, as the seed of the preference
// store target: fuzz_make_prefs_seed FILE
#include "engine/prefs/SqlitePreferenceStore.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_prefs_seed FILE\n");
        return 64;
    }
    engine::SqlitePreferenceStore store(argv[1]);
    store.SetInt("TotalLevelCompletedKey", 3);
    store.SetString("EquippedCharacterKey", "Officer_Reyes");
    store.SetFloat("camera_interpolation_speed_key", 12.5f);
    store.SetString("Pistol_AttachmentUnlocksStr", "{\"Items\":[\"Scope_A\"]}");
    for (int i = 0; i < 40; ++i) store.SetInt("obj_" + std::to_string(i) + "_0", i % 2);
    return store.Flush() ? 0 : 1;
}
