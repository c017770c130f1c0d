/*
 * Stores a tile id per cell, row by row, beside the collider type looked up for it, and answers
 * whether a point is solid. TileColliderTable maps ids to collider types and shapes; the grid
 * copies the type into its own array when a tile is set, so reads need no lookup. A change made
 * through setTile also marks the cell's chunk dirty and renews the version, and takeDirtyChunks
 * hands over the marked chunks and clears the marks. Reads outside the grid find empty cells,
 * while writes there throw.
 */
#include "platform/tilemap/TileGrid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

namespace hex {

namespace {

// One counter serves all grids, so two grids built separately never show the same version. The
// first number given is 1, and the atomic lets grids change on different threads.
std::uint64_t freshVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Far enough outside any grid to be "outside", near enough that cell arithmetic cannot overflow.
constexpr float FarCell = 1 << 30;

// The comparisons are negated so that NaN, which fails every comparison, takes the first return
// instead of reaching the cast, where it would be undefined.
int floorToCell(float v) {
    if (!(v > -FarCell)) return -static_cast<int>(FarCell);
    if (!(v < FarCell)) return static_cast<int>(FarCell);
    return static_cast<int>(std::floor(v));
}

// Rounds up: ChunkSize cells need one chunk, ChunkSize + 1 need two.
int chunksFor(int cells) {
    return (cells + TileGrid::ChunkSize - 1) / TileGrid::ChunkSize;
}

// Plain division rounds toward zero and would put cell -1 in chunk 0. Here -1 and -b both give -1,
// and -b - 1 gives -2. Needs b > 0.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::string cellText(glm::ivec2 cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

} // namespace

void TileColliderTable::set(TileId id, ColliderType type) {
    types_[id] = type;
}

// The sum is twice the signed area, negative for a clockwise polygon, which is then reversed so
// that the solid side lies left of every edge. For (0,0), (0,1), (1,0) it is -1, so that one is
// turned round. `reach_` is how many cells past its own a shape extends: a corner at 1 adds none,
// one at 1.5 or 2 adds one. It never shrinks when a shape is replaced, which only makes solidAt
// look at more cells.
void TileColliderTable::setShape(TileId id, TileShape shape) {
    for (TilePolygon& polygon : shape) {
        float twiceArea = 0.0f;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const glm::vec2 a = polygon[i];
            const glm::vec2 b = polygon[(i + 1) % polygon.size()];
            twiceArea += a.x * b.y - b.x * a.y;
        }
        if (twiceArea < 0.0f) std::reverse(polygon.begin(), polygon.end());
        for (const glm::vec2& p : polygon)
            reach_ = std::max(
                {reach_, static_cast<int>(std::ceil(p.x)) - 1, static_cast<int>(std::ceil(p.y)) - 1});
    }
    types_[id] = ColliderType::Shape;
    shapes_[id] = std::move(shape);
}

// set() leaves an older shape in `shapes_`, so the type decides whether it still counts.
const TileShape& TileColliderTable::shape(TileId id) const {
    static const TileShape none;
    auto it = shapes_.find(id);
    return it == shapes_.end() || get(id) != ColliderType::Shape ? none : it->second;
}

// Id 0 is the empty cell whatever the table says; an id the table does not list is a full cell.
ColliderType TileColliderTable::get(TileId id) const {
    if (id == 0) return ColliderType::None;
    auto it = types_.find(id);
    return it == types_.end() ? ColliderType::Grid : it->second;
}

TileGrid::TileGrid(int width, int height, TileColliderTable colliders)
    : width_(width), height_(height), colliders_(std::move(colliders)), version_(freshVersion()) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("tile grid size must be positive, got " + std::to_string(width) + " x " +
                                    std::to_string(height));
    const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    tiles_.assign(cells, 0);
    types_.assign(cells, ColliderType::None);
    const glm::ivec2 chunks = chunkCount();
    // Every chunk starts dirty, so the first take covers the whole grid.
    dirty_.assign(static_cast<std::size_t>(chunks.x) * static_cast<std::size_t>(chunks.y), 1);
}

bool TileGrid::inBounds(glm::ivec2 cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < width_ && cell.y < height_;
}

// Does not check bounds; callers do so first.
std::size_t TileGrid::indexOf(glm::ivec2 cell) const {
    return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(cell.x);
}

std::size_t TileGrid::chunkIndexOf(glm::ivec2 chunk) const {
    return static_cast<std::size_t>(chunk.y) * static_cast<std::size_t>(chunkCount().x) +
           static_cast<std::size_t>(chunk.x);
}

TileId TileGrid::getTile(glm::ivec2 cell) const {
    return inBounds(cell) ? tiles_[indexOf(cell)] : 0;
}

void TileGrid::setTile(glm::ivec2 cell, TileId id) {
    if (!inBounds(cell))
        throw std::out_of_range("cell " + cellText(cell) + " is outside the " + std::to_string(width_) +
                                " x " + std::to_string(height_) + " tile grid");
    const std::size_t i = indexOf(cell);
    // Writing the same id again leaves the version and the dirty marks alone, so nothing is
    // rebuilt for it.
    if (tiles_[i] == id) return;
    tiles_[i] = id;
    types_[i] = colliders_.get(id);
    dirty_[chunkIndexOf(chunkOf(cell))] = 1;
    version_ = freshVersion();
}

ColliderType TileGrid::colliderType(glm::ivec2 cell) const {
    return inBounds(cell) ? types_[indexOf(cell)] : ColliderType::None;
}

glm::ivec2 TileGrid::worldToCell(glm::vec2 origin, glm::vec2 point) {
    return {floorToCell(point.x - origin.x), floorToCell(point.y - origin.y)};
}

glm::vec2 TileGrid::cellCentre(glm::vec2 origin, glm::ivec2 cell) {
    return cellCorner(origin, cell) + glm::vec2(0.5f);
}

glm::vec2 TileGrid::cellCorner(glm::vec2 origin, glm::ivec2 cell) {
    return origin + glm::vec2(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

glm::ivec2 TileGrid::chunkCount() const {
    return {chunksFor(width_), chunksFor(height_)};
}

glm::ivec2 TileGrid::chunkOf(glm::ivec2 cell) {
    return {floorDiv(cell.x, ChunkSize), floorDiv(cell.y, ChunkSize)};
}

std::vector<glm::ivec2> TileGrid::takeDirtyChunks() {
    std::vector<glm::ivec2> chunks;
    takeDirtyChunks(chunks);
    return chunks;
}

// Taking clears the marks, so a change is reported to one taker only.
void TileGrid::takeDirtyChunks(std::vector<glm::ivec2>& chunks) {
    chunks.clear();
    const glm::ivec2 count = chunkCount();
    for (int y = 0; y < count.y; ++y) {
        for (int x = 0; x < count.x; ++x) {
            std::uint8_t& flag = dirty_[chunkIndexOf({x, y})];
            if (flag != 0) {
                chunks.emplace_back(x, y);
                flag = 0;
            }
        }
    }
}

bool TileGrid::solidAt(glm::vec2 point) const {
    const glm::ivec2 cell = worldToCell({0.0f, 0.0f}, point);
    if (isSolid(cell)) return true;
    // A shape may reach past its cell only upward and rightward (a tile larger than a cell), so
    // cells below and to the left may own the point too.
    const int reach = colliders_.reach();
    // With reach 0 only the point's own cell is tried. With reach 1, point (3.5, 2.2) is also
    // tried in cell (2, 2), as local (1.5, 0.2).
    for (int dy = 0; dy >= -reach; --dy)
        for (int dx = 0; dx >= -reach; --dx) {
            const glm::ivec2 owner = cell + glm::ivec2(dx, dy);
            const glm::vec2 local = point - glm::vec2(owner);
            for (const TilePolygon& polygon : shapeAt(owner)) {
                bool inside = false; // crossings of a ray toward +x
                for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
                    const glm::vec2 a = polygon[i];
                    const glm::vec2 b = polygon[j];
                    // An edge counts only if its ends lie on different sides of the ray, so a
                    // level edge never divides by zero and a corner on the ray is not counted
                    // twice for a boundary passing through it. In the triangle (0,0), (1,0),
                    // (0,1), the point (0.25, 0.5) has one crossing to its right, at x = 0.5, so
                    // it is inside.
                    if ((a.y > local.y) != (b.y > local.y) &&
                        local.x < (b.x - a.x) * (local.y - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                if (inside) return true;
            }
        }
    return false;
}

} // namespace hex
