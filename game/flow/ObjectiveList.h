#pragma once
// A mission's challenges as authored: a kind and a target each. Held by a level record and by the
// mission scene's objective manager.
#include "engine/reflect/Reflect.h"
#include "game/flow/ObjectiveType.h"

#include <vector>

namespace Dorvane::Objectives {

struct ObjectiveList {
    struct ObjectiveData {
        ObjectiveType Type = ObjectiveType::LevelComplete;
        int Target = 0;

        static void Reflect(engine::TypeBuilder<ObjectiveData>& t) {
            t.Field("Type", &ObjectiveData::Type);
            t.Field("Target", &ObjectiveData::Target);
        }
    };

    std::vector<ObjectiveData> m_Objectives;

    const std::vector<ObjectiveData>& Objectives() const { return m_Objectives; }

    static void Reflect(engine::TypeBuilder<ObjectiveList>& t) { t.Field("m_Objectives", &ObjectiveList::m_Objectives); }
};

}  // namespace Dorvane::Objectives
