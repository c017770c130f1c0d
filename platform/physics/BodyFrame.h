#pragma once
// How a scene object's 3D transform maps onto a 2D body: the pose a body takes from a transform,
// writing a body's pose back, and the frame a collider's shape is given in.
//
// Objects turn about z, and sprites mirror with a half turn about y. A body's angle is read from
// the object's up axis, so a mirror leaves the angle of an unturned object at 0 and turns the
// angle of a turned one the way the picture turns; the mirror itself goes into the shapes (an
// offset to the right ends up on the left), never into the body.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

namespace hex {

class Transform;

struct Pose2D {
    glm::vec2 position{0.0f};
    float angle = 0.0f; // radians, counter-clockwise
    bool operator==(const Pose2D&) const = default;
};

// x -> linear * x + offset, in the xy plane.
struct Affine2 {
    glm::mat2 linear{1.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 apply(glm::vec2 p) const { return linear * p + offset; }
};

// The counter-clockwise angle of the rotation's up axis, seen in the xy plane.
float planeAngle(const glm::quat& rotation);

Pose2D poseOf(const Transform& transform);

// Sets x and y of the world position, keeping z.
void setPlanePosition(Transform& transform, glm::vec2 position);
// Turns the object about the world z axis, keeping the rest of its rotation (a mirror stays).
void turnAboutZ(Transform& transform, float radians);

// Maps the local xy plane of `object` into the frame of a body placed by poseOf(body): scale,
// mirror and the object's place below `body` stay in the map, the body's position and turn do
// not. `object` is `body` or one of its descendants. Built from local transforms below the
// body, so it does not wobble as the body moves.
Affine2 bodyFrame(const Transform& object, const Transform& body);

} // namespace hex
