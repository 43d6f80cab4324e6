#pragma once
// A batch job over every level (with the level's scenes loaded): one line per level with its number, its
// note, its first weapon class, the active rooms and the active bandits under them, tab-separated.
#include "game/flow/LevelData.h"

#include <string>

namespace Dorvane::Debugging {

class IJobToPerformInAllLevel {
public:
    virtual ~IJobToPerformInAllLevel() = default;
    virtual void Initialize() = 0;
    virtual void ExecuteInLevel(int iterationNumber, const LevelData& levelData) = 0;
    virtual void JobComplete() = 0;
};

class EnemyCountPrintJob final : public IJobToPerformInAllLevel {
public:
    void Initialize() override { _stringBuilder.clear(); }
    void ExecuteInLevel(int iterationNumber, const LevelData& levelData) override;
    void JobComplete() override {}

    static const std::string& Table() { return _stringBuilder; }

private:
    static std::string _stringBuilder;
};

}  // namespace Dorvane::Debugging
