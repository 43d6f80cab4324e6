#pragma once
// One row of the mission-start panel's challenge list.
#include <string>

namespace Dorvane::Objectives {

struct ChallengeItemData {
    std::string m_Text;
    bool m_Completed = false;
    int m_Reward = 0;
};

}  // namespace Dorvane::Objectives
