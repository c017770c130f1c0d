/*
 * Moves an agent one physics step at a time through the level's free cells. FixedUpdate converts
 * positions into the level's space, keeps a matching flow field, and corrects the speed for a
 * blocked last move. It then lets alongTheWay or outOfTheWall choose the move and converts the
 * result back to world space. Both helpers read field_ and update currentSpeed_, so the field must
 * be current and the correction done before either runs.
 */
#include "platform/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/PathSteering.h"
#include "platform/serial/FieldEntries.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "platform/tilemap/Tilemap.h"

namespace hex {

namespace {

constexpr glm::vec2 MapOrigin{0.0f, 0.0f}; // the agent steers in the level's own space
constexpr float NoWay = std::numeric_limits<float>::infinity();

float approach(float value, float target, float maxChange) {
    // Clamping at the target prevents overshoot: from 3 toward 2 with a change of 0.16 gives 2.84,
    // and from 2.1 it gives 2.
    return value < target ? std::min(value + maxChange, target) : std::max(value - maxChange, target);
}

bool finiteAtLeastZero(float v) {
    return std::isfinite(v) && v >= 0.0f;
}
bool finiteAboveZero(float v) {
    return std::isfinite(v) && v > 0.0f;
}

glm::vec2 plane(const glm::vec3& v) {
    return {v.x, v.y};
}

} // namespace

const ComponentType& NavAgent::type() {
    static const DescribedType d =
        Describe<NavAgent>("NavAgent")
            .fieldsOf(FieldTable{{
                checkedField<NavAgent>("speed", &NavAgent::speed, finiteAtLeastZero,
                                       "expected a number of at least 0"),
                checkedField<NavAgent>("acceleration", &NavAgent::acceleration, finiteAboveZero,
                                       "expected a number above 0"),
                checkedField<NavAgent>("stoppingDistance", &NavAgent::stoppingDistance, finiteAtLeastZero,
                                       "expected a number of at least 0"),
            }})
            .field("destination", &NavAgent::destination)
            .field("isStopped", &NavAgent::isStopped)
            .field("velocity", &NavAgent::velocity)
            .field("remainingDistance", &NavAgent::remainingDistance)
            .field("hasPath", &NavAgent::hasPath)
            .done();
    return d.type;
}

// A zero moveLength_ switches off the shortfall check for the first step, so being placed
// elsewhere while disabled is not mistaken for a blocked move.
void NavAgent::OnEnable() {
    currentSpeed_ = 0.0f;
    moveLength_ = 0.0f;
    velocity = {0.0f, 0.0f};
}

// A pooled agent lets go of its field: the cache can then rebuild that field in place for the
// agents still out, instead of making a new one while the idle copy holds the old.
void NavAgent::OnDisable() {
    field_.reset();
}

// Leaves field_ alone: an agent with no way keeps its field and asks for another only when the
// goal cell or the grid version changes.
void NavAgent::halt() {
    currentSpeed_ = 0.0f;
    moveLength_ = 0.0f;
    velocity = {0.0f, 0.0f};
    remainingDistance = NoWay;
    hasPath = false;
}

void NavAgent::FixedUpdate() {
    const GameObject* target = destination.get();
    if (!target) {
        field_.reset();
        halt();
        return;
    }
    Navigation& navigation = Navigation::of(scene());
    const Tilemap* level = navigation.level(scene());
    if (!level)
        throw std::logic_error(
            gameObject().path() +
            ": NavAgent has a destination but the scene has no level (a loaded Tilemap) to cross");
    const TileGrid& grid = level->grid();
    const Transform& map = level->transform();
    const glm::vec3 here = map.inverseTransformPoint(transform().position());
    const glm::vec2 from = plane(here);
    const glm::vec2 goal = plane(map.inverseTransformPoint(target->transform().position()));
    const glm::ivec2 goalCell = TileGrid::worldToCell(MapOrigin, goal);
    // Movement of the target inside its cell needs no new field, because the exact goal point is
    // passed separately to the path functions.
    if (!field_ || field_->destination() != goalCell || field_->gridVersion() != grid.version())
        field_ = navigation.fieldToward(grid, goalCell);

    // Rounding aside, a body makes less than it was asked only when something stopped it.
    constexpr float Shortfall = 1e-4f;
    // Compares the distance covered since the last step with the distance asked for, so it must
    // run before movedFrom_ and moveLength_ are overwritten below. Asked for 0.10 and having made
    // 0.05, an agent at speed 3 drops to 1.5 and accelerates again from there.
    if (const float made = glm::distance(from, movedFrom_);
        moveLength_ > 0.0f && made < moveLength_ - Shortfall)
        currentSpeed_ *= made / moveLength_;

    const glm::ivec2 cell = TileGrid::worldToCell(MapOrigin, from);
    const PathMove move =
        grid.inBounds(cell) && !grid.isSolid(cell) ? alongTheWay(from, goal) : outOfTheWall(grid, from);
    movedFrom_ = from;
    moveLength_ = glm::distance(from, move.position);

    // A move of nothing reuses the world position as it is, so rounding in the conversion there
    // and back cannot make a waiting agent drift.
    const glm::vec3 world =
        move.position == from ? transform().position() : map.transformPoint({move.position, here.z});
    // Subtracting two converted points cancels the map's offset but keeps its scale: 3 cells per
    // second on a map at scale 2 is 6 world units per second.
    velocity = currentSpeed_ > 0.0f
                   ? plane(map.transformPoint({move.position + move.heading * currentSpeed_, here.z})) -
                         plane(map.transformPoint({move.position, here.z}))
                   : glm::vec2(0.0f);
    if (Rigidbody2D* body = gameObject().GetComponent<Rigidbody2D>())
        body->MovePosition(plane(world));
    else if (move.position != from)
        transform().setPosition(world);
}

PathMove NavAgent::alongTheWay(glm::vec2 from, glm::vec2 goal) {
    const float left = pathLength(*field_, MapOrigin, from, goal);
    if (std::isinf(left)) {
        halt();
        return {from, glm::vec2(0.0f), false};
    }
    // Braking from v at `acceleration` takes v^2 / 2a: the fastest speed that still stops in the
    // room left.
    const float step = scene().deltaTime();
    const float room = left - stoppingDistance;
    // With acceleration 8 and 0.25 of room the limit is sqrt(2 * 8 * 0.25) = 2, below the default
    // top speed of 3.5. Testing room first keeps a negative value out of the square root.
    const float wanted =
        isStopped || room <= 0.0f ? 0.0f : std::min(speed, std::sqrt(2.0f * acceleration * room));
    currentSpeed_ = approach(currentSpeed_, wanted, acceleration * step);
    const float travel = std::min(currentSpeed_ * step, std::max(room, 0.0f));
    const PathMove move = followPath(*field_, MapOrigin, from, goal, travel);
    // Once the remaining room is used up the agent is at its stopping point, so leftover speed is
    // dropped. This also covers starting inside stoppingDistance, where room is negative and
    // travel is 0.
    if (travel >= room) currentSpeed_ = 0.0f;
    hasPath = true;
    remainingDistance = pathLength(*field_, MapOrigin, move.position, goal);
    return move;
}

PathMove NavAgent::outOfTheWall(const TileGrid& grid, glm::vec2 from) {
    const std::optional<glm::ivec2> free = nearestFreeCell(grid, MapOrigin, from);
    if (!free) {
        halt();
        return {from, glm::vec2(0.0f), false};
    }
    const float step = scene().deltaTime();
    const glm::vec2 exit = TileGrid::cellCentre(MapOrigin, *free);
    currentSpeed_ = approach(currentSpeed_, isStopped ? 0.0f : speed, acceleration * step);
    PathMove move{from, glm::vec2(0.0f), false};
    // The length test avoids dividing by zero when already on the centre, and the min keeps a fast
    // step from passing it.
    if (const float length = glm::distance(from, exit); length > 0.0f) {
        move.heading = (exit - from) / length;
        move.position = from + move.heading * std::min(currentSpeed_ * step, length);
    }
    hasPath = field_->reachable(*free);
    // Straight stretch to the cell centre plus the field's distance from there: 0.5 and 3 give
    // 3.5.
    remainingDistance = hasPath ? glm::distance(move.position, exit) + field_->distance(*free) : NoWay;
    return move;
}

} // namespace hex
