/*
 * Converts rotations to Euler angles in degrees, builds them from a forward and an up direction,
 * and turns one towards another by a limited angle.
 */
#include "engine/base/Math.h"

namespace engine::math {

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself; folding it to 0 keeps the result
    // below 360.
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
    return wrapped;
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
    // Inverse of yaw(Y) * pitch(X) * roll(Z).
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin would give NaN.
    float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis, so roll stays 0 and
        // yaw takes the whole turn.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalize(forward);
    if (glm::length(f) < kEpsilon) return Quat(1, 0, 0, 0);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < kEpsilon) r = glm::cross(Vec3(0, 0, -1) * (f.y > 0 ? -1.0f : 1.0f), f);
    r = Normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 stops it overshooting.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine::math
