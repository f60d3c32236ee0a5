/*
 * Converts vectors and rotations between glm and Bullet, component by component, with no change of
 * axes or units.
 */
#pragma once
// Conversions between glm and Bullet. Engine .cpp files only: this pulls in Bullet.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Korvan::Engine::BulletMath {

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline btVector3 ToBt(glm::dvec3 v) { return {v.x, v.y, v.z}; }
// Bullet's constructor takes w last, glm's takes it first, hence the different order in ToGlm.
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
// Keeps the digits that ToGlm drops when btScalar is a double.
inline glm::dvec3 ToGlmD(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                     static_cast<float>(q.z()));
}

}
