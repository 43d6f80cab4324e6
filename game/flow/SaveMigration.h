#pragma once
// Saved progress from before the tutorial became the collection's level 1 numbers its levels from the
// first street mission. Every level-numbered value moves up by one, so each player keeps exactly the
// missions done and the next mission offered: the completed count, the challenges stored per level
// index, the last level played and the level the armory last opened itself at. The count of a save with
// any mission done also covers the tutorial, which the level selection already treated as done then.
//
// The save's version ("SaveVersion") says which saves need it: a save without one that holds progress is
// of the older numbering; a save without any progress is fresh. A value the game never writes (a string
// where a number belongs, a version newer than this game's) stops the migration before anything moves:
// the progress is kept as it is and the error names the store and the key.
#include <string>

namespace engine {
class PreferenceStore;
}

namespace Dorvane {

class SaveMigration {
public:
    static constexpr const char* kVersionKey = "SaveVersion";
    // 1: levels numbered from the first street mission; 2: the tutorial is level 1.
    static constexpr int kTutorialFirstVersion = 2;
    static constexpr int kCurrentVersion = kTutorialFirstVersion;
    // AutoShowPanel's key (game/ui/armory, above the level flow): the level it last opened itself at.
    static constexpr const char* kArmoryLastShownKey = "_lastShownKey";
    // Challenge keys are looked for up to this level index (the store cannot list its keys).
    static constexpr int kMaxLevelIndex = 1000;

    struct Result {
        bool migrated = false;
        std::string error;  // empty unless the save was left as it was because of a bad value
    };

    // Brings the store's save up to kCurrentVersion; idempotent.
    static Result Run(engine::PreferenceStore& store);
};

}  // namespace Dorvane
