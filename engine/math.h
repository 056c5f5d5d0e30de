// Vector and colour types shared by the engine and the game (GLM underneath).
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // RGBA, each channel 0..1

// Quaternion of Euler angles in degrees, applied Z, then X, then Y.
Quat EulerToQuat(const Vec3& eulerDeg);
// Euler angles in degrees (each in [0, 360)) of a rotation, for the same order.
Vec3 QuatToEuler(const Quat& q);
// The angle equivalent to `to` that lies nearest to `from` (the shorter way).
float NearestAngle(float from, float to);
// "(x, y, z)" with two decimals, for log lines.
std::string ToString(const Vec3& v);
std::string ToString(const Vec2& v);

}  // namespace eng
