#include "engine/math.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;

float Wrap360(float a) {
  a = std::fmod(a, 360.f);
  if (a < 0.f) a += 360.f;
  if (a >= 360.f) a -= 360.f;
  return a;
}
}  // namespace

Quat EulerToQuat(const Vec3& e) {
  // Applied Z, then X, then Y: q = qy * qx * qz.
  const Quat qx = glm::angleAxis(e.x * kDegToRad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(e.y * kDegToRad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(e.z * kDegToRad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 QuatToEuler(const Quat& q) {
  // For M = Ry * Rx * Rz: M[1][2] = -sin x, M[0][2] = sin y cos x,
  // M[2][2] = cos y cos x, M[1][0] = cos x sin z, M[1][1] = cos x cos z
  // (row, column). glm matrices are column-major: m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  const float sx = std::clamp(-at(1, 2), -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // gimbal lock: fold the roll into the yaw
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.f;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

float NearestAngle(float from, float to) {
  float d = std::fmod(to - from, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return from + d;
}

std::string ToString(const Vec3& v) {
  std::string s = "(";
  AppendFixed(s, v.x, 2);
  s += ", ";
  AppendFixed(s, v.y, 2);
  s += ", ";
  AppendFixed(s, v.z, 2);
  return s += ')';
}

std::string ToString(const Vec2& v) {
  std::string s = "(";
  AppendFixed(s, v.x, 2);
  s += ", ";
  AppendFixed(s, v.y, 2);
  return s += ')';
}

}  // namespace eng
