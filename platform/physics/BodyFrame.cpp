/*
 * Converts between 3D transforms and the plane of 2D bodies: reading a pose, writing position or
 * turn back, and composing the map that places a shape in its body's frame.
 */
#include "platform/physics/BodyFrame.h"

#include <cmath>

#include "platform/core/ExactMath.h"
#include "platform/core/Transform.h"

namespace hex {
namespace {

glm::vec2 planar(const glm::vec3& v) {
    return {v.x, v.y};
}

glm::mat2 turn(float angle) {
    const float c = exact::cos(angle);
    const float s = exact::sin(angle);
    return glm::mat2(c, s, -s, c); // columns
}

// A transform's own rotation and scale, seen in the xy plane, and its local position.
Affine2 localMap(const Transform& t) {
    const glm::quat& r = t.localRotation();
    const glm::vec3& s = t.localScale();
    Affine2 m;
    m.linear = glm::mat2(planar(r * glm::vec3(s.x, 0.0f, 0.0f)), planar(r * glm::vec3(0.0f, s.y, 0.0f)));
    m.offset = planar(t.localPosition());
    return m;
}

} // namespace

float planeAngle(const glm::quat& rotation) {
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // A quarter turn counter-clockwise takes up to (-1, 0), giving atan2(1, 0), or pi/2; a half
    // turn about y leaves up at (0, 1), giving 0.
    return exact::atan2(-up.x, up.y);
}

Pose2D poseOf(const Transform& transform) {
    return {planar(transform.position()), planeAngle(transform.rotation())};
}

void setPlanePosition(Transform& transform, glm::vec2 position) {
    transform.setPosition({position, transform.position().z});
}

void turnAboutZ(Transform& transform, float radians) {
    // Multiplying on the left turns about the world's z, not the object's own.
    transform.setRotation(
        glm::normalize(glm::quat(exact::cos(0.5f * radians), 0.0f, 0.0f, exact::sin(0.5f * radians)) *
                       transform.rotation()));
}

Affine2 bodyFrame(const Transform& object, const Transform& body) {
    Affine2 below; // object's local plane -> body's local plane
    // The body's own local map is left out, so when object is body this stays the identity.
    for (const Transform* t = &object; t && t != &body; t = t->parent()) {
        const Affine2 step = localMap(*t);
        below = {step.linear * below.linear, step.apply(below.offset)};
    }
    const glm::quat rotation = body.rotation();
    const glm::vec3 scale = body.lossyScale();
    const glm::mat2 world(planar(rotation * glm::vec3(scale.x, 0.0f, 0.0f)),
                          planar(rotation * glm::vec3(0.0f, scale.y, 0.0f)));
    // Undoing the turn leaves scale and mirror: for a body mirrored about y at unit scale, offset
    // (1, 0) becomes (-1, 0).
    const glm::mat2 unturned = turn(-planeAngle(rotation)) * world;
    return {unturned * below.linear, unturned * below.offset};
}

} // namespace hex
