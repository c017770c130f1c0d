#include "platform/nav/FlowField.h"

#include <array>
#include <limits>
#include <numbers>

namespace hex {

namespace {

constexpr std::uint8_t NoStep = 0xFF;
constexpr std::uint8_t Arrived = 0xFE;
constexpr float Unreached = std::numeric_limits<float>::infinity();
constexpr float Diagonal = std::numbers::sqrt2_v<float>;

// Straight neighbours first; diagonal k (4..7) is the sum of straight neighbours k-4 and (k-3)%4.
constexpr std::array<glm::ivec2, 8> Neighbours{
    {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};

using Open = FlowField::Scratch::Open;

// Cells are settled in order of distance, so the cells one straight step further come in order
// too, and so do those one diagonal step further: a first-in-first-out queue per step length,
// taking whichever front is nearer, is an exact Dijkstra search without a heap.
class OpenQueue {
public:
    OpenQueue(std::vector<Open>& items, std::size_t room) : items_(items) {
        items_.clear();
        items_.reserve(room);
    }
    bool empty() const { return head_ == items_.size(); }
    const Open& front() const { return items_[head_]; }
    void pop() { ++head_; }
    void push(Open open) { items_.push_back(open); }

private:
    std::vector<Open>& items_;
    std::size_t head_ = 0;
};

} // namespace

FlowField::FlowField(const TileGrid& grid, glm::ivec2 destination) {
    Scratch scratch;
    rebuild(grid, destination, scratch);
}

FlowField::FlowField(const TileGrid& grid, glm::ivec2 destination, Scratch& scratch) {
    rebuild(grid, destination, scratch);
}

void FlowField::rebuild(const TileGrid& grid, glm::ivec2 destination, Scratch& scratch) {
    width_ = grid.width();
    height_ = grid.height();
    destination_ = destination;
    gridVersion_ = grid.version();
    const auto stride = static_cast<std::ptrdiff_t>(width_) + 2;
    const auto slots = static_cast<std::size_t>(stride) * (static_cast<std::size_t>(height_) + 2);
    distance_.assign(slots, Unreached);
    step_.assign(slots, NoStep);
    if (!grid.inBounds(destination) || grid.isSolid(destination)) return;

    std::vector<std::uint8_t>& free = scratch.free;
    free.assign(slots, 0);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x)
            free[slot({x, y})] = grid.isSolid({x, y}) ? 0 : 1;
    }
    std::array<std::ptrdiff_t, 8> offset{};
    for (std::size_t k = 0; k < Neighbours.size(); ++k)
        offset[k] = Neighbours[k].x + Neighbours[k].y * stride;

    // Room for one entry per cell up front: growing the queues during the search cost about a
    // quarter of a build on a 400 x 100 level.
    OpenQueue straight(scratch.straight, slots);
    OpenQueue diagonal(scratch.diagonal, slots);
    const std::size_t start = slot(destination);
    distance_[start] = 0.0f;
    step_[start] = Arrived;
    straight.push({0.0f, start});
    while (!straight.empty() || !diagonal.empty()) {
        OpenQueue& nearer =
            diagonal.empty() || (!straight.empty() && straight.front().distance <= diagonal.front().distance)
                ? straight
                : diagonal;
        const Open current = nearer.front();
        nearer.pop();
        if (current.distance > distance_[current.slot]) continue;
        const auto here = static_cast<std::ptrdiff_t>(current.slot);
        for (std::size_t k = 0; k < 8; ++k) {
            const auto there = static_cast<std::size_t>(here + offset[k]);
            if (free[there] == 0) continue;
            if (k >= 4 && (free[static_cast<std::size_t>(here + offset[k - 4])] == 0 ||
                           free[static_cast<std::size_t>(here + offset[(k - 3) % 4])] == 0))
                continue;
            const float d = current.distance + (k < 4 ? 1.0f : Diagonal);
            if (d < distance_[there]) {
                distance_[there] = d;
                // The way back from `there` is the opposite of the way out: index k ^ 2 for both
                // halves of the table as laid out above.
                step_[there] = static_cast<std::uint8_t>(k ^ 2u);
                (k < 4 ? straight : diagonal).push({d, there});
            }
        }
    }
}

std::size_t FlowField::slot(glm::ivec2 cell) const {
    return (static_cast<std::size_t>(cell.y) + 1) * (static_cast<std::size_t>(width_) + 2) +
           static_cast<std::size_t>(cell.x) + 1;
}

bool FlowField::reachable(glm::ivec2 cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < width_ && cell.y < height_ && step_[slot(cell)] != NoStep;
}

std::optional<glm::ivec2> FlowField::nextStep(glm::ivec2 cell) const {
    if (!reachable(cell)) return std::nullopt;
    const std::uint8_t step = step_[slot(cell)];
    if (step == Arrived) return cell;
    return cell + Neighbours[step];
}

float FlowField::distance(glm::ivec2 cell) const {
    return reachable(cell) ? distance_[slot(cell)] : Unreached;
}

} // namespace hex
