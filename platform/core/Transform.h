#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the parent/child
// links of the hierarchy. Rotations are full 3D quaternions: the game turns objects about z and
// mirrors sprites with a half turn about y. World values are derived from the parent chain on
// demand, so a moved parent moves its children at once.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace hex {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner), stamp_(++lastVersion_) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }

    // Re-parents, keeping the local values (the world pose follows the new parent).
    void setParent(Transform* parent);

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(const glm::quat& r) {
        localRotation_ = r;
        touch();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        touch();
    }

    // Changes with every write to this transform or to any of its ancestors, and with a new
    // parent: what the physics compares to see, without working out a pose, that an object has
    // not moved. Never 0, never repeats for one transform (children that have not moved since
    // their parent did share its version). Read up the chain (the newest stamp on it), so that
    // moving an object does not have to visit all of its subtree.
    std::uint64_t version() const {
        std::uint64_t newest = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_)
            newest = newest < t->stamp_ ? t->stamp_ : newest;
        return newest;
    }

    glm::vec3 position() const;
    glm::quat rotation() const;
    // Product of the scales up the chain; what colliders and sprites size themselves by.
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

    // World axes: local x and y turned by the world rotation.
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

private:
    // A new version for this transform and, through version(), for its subtree, whose world
    // values all follow it: stamps only grow, so the newest on a chain grows with every write.
    void touch() { stamp_ = ++lastVersion_; }

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t stamp_ = 0; // the version handed out at this transform's last write
    // Every version handed out on this thread (a scene lives on one thread; tests run some on others).
    static inline thread_local std::uint64_t lastVersion_ = 0;
};

// Euler angles in degrees, applied z first, then x, then y (the order level editors use), and
// back. Angles come out in [0, 360).
glm::quat eulerDegrees(const glm::vec3& degrees);
glm::quat eulerDegrees(float x, float y, float z);
glm::vec3 toEulerDegrees(const glm::quat& rotation);

} // namespace hex
