#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ExactMath.h"

namespace hex {

void Transform::setParent(Transform* parent) {
    if (parent_ == parent) return;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    touch();
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const glm::quat& world) {
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

void Transform::setPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
    setPosition(world);
    setRotation(rotation);
}

glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    glm::vec3 p = localRotation_ * (localScale_ * local) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    glm::vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    glm::vec3 unrotated = glm::inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

namespace {

// A turn about a unit axis, worked out from degrees: whole quarter turns stay exact, so a half
// turn about y (a mirrored picture) is exactly (0, 0, 1, 0) and turns nothing else.
glm::quat turnAbout(float degrees, const glm::vec3& axis) {
    const exact::SinCos half = exact::sinCosDegrees(0.5 * static_cast<double>(degrees));
    return glm::quat(static_cast<float>(half.cos), static_cast<float>(half.sin) * axis);
}

} // namespace

glm::quat eulerDegrees(const glm::vec3& degrees) {
    const glm::quat qx = turnAbout(degrees.x, glm::vec3(1, 0, 0));
    const glm::quat qy = turnAbout(degrees.y, glm::vec3(0, 1, 0));
    const glm::quat qz = turnAbout(degrees.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::quat eulerDegrees(float x, float y, float z) {
    return eulerDegrees(glm::vec3(x, y, z));
}

glm::vec3 toEulerDegrees(const glm::quat& q) {
    // Inverse of qy * qx * qz: read the matrix of the rotation.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; with R = Ry Rx Rz the element (row 1, col 2) is -sin(x).
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = exact::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999999f) {
        y = exact::atan2(m[2][0], m[2][2]);
        z = exact::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        y = exact::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        // Snap what is 360 within rounding to 0, so a zero turn does not print as 359.99997.
        if (d >= 359.9999f) d = 0.0f;
        return d + 0.0f; // no -0
    };
    return {wrap(x), wrap(y), wrap(z)};
}

} // namespace hex
