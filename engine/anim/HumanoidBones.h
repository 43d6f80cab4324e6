#pragma once
// The humanoid bones tools and effects ask a character for, and the object name each has in our rigs
// (the Mixamo naming every imported body uses). BoneMap finds the object by that name.
#include <array>
#include <string_view>

namespace engine {

enum class HumanBodyBone {
    Hips,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    Chest,
    Head,
};

// Every bone above, in that order (the order in which a copy visits them).
inline constexpr std::array<HumanBodyBone, 15> kHumanBodyBones{
    HumanBodyBone::Hips,          HumanBodyBone::LeftUpperLeg,  HumanBodyBone::LeftLowerLeg,  HumanBodyBone::LeftFoot,
    HumanBodyBone::RightUpperLeg, HumanBodyBone::RightLowerLeg, HumanBodyBone::RightFoot,     HumanBodyBone::LeftUpperArm,
    HumanBodyBone::LeftLowerArm,  HumanBodyBone::LeftHand,      HumanBodyBone::RightUpperArm, HumanBodyBone::RightLowerArm,
    HumanBodyBone::RightHand,     HumanBodyBone::Chest,         HumanBodyBone::Head,
};

constexpr std::string_view HumanoidBoneName(HumanBodyBone bone) {
    switch (bone) {
        case HumanBodyBone::Hips: return "mixamorig:Hips";
        case HumanBodyBone::LeftUpperLeg: return "mixamorig:LeftUpLeg";
        case HumanBodyBone::LeftLowerLeg: return "mixamorig:LeftLeg";
        case HumanBodyBone::LeftFoot: return "mixamorig:LeftFoot";
        case HumanBodyBone::RightUpperLeg: return "mixamorig:RightUpLeg";
        case HumanBodyBone::RightLowerLeg: return "mixamorig:RightLeg";
        case HumanBodyBone::RightFoot: return "mixamorig:RightFoot";
        case HumanBodyBone::LeftUpperArm: return "mixamorig:LeftArm";
        case HumanBodyBone::LeftLowerArm: return "mixamorig:LeftForeArm";
        case HumanBodyBone::LeftHand: return "mixamorig:LeftHand";
        case HumanBodyBone::RightUpperArm: return "mixamorig:RightArm";
        case HumanBodyBone::RightLowerArm: return "mixamorig:RightForeArm";
        case HumanBodyBone::RightHand: return "mixamorig:RightHand";
        case HumanBodyBone::Chest: return "mixamorig:Spine1";
        case HumanBodyBone::Head: return "mixamorig:Head";
    }
    return {};
}

}  // namespace engine
