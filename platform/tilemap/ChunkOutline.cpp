#include "platform/tilemap/ChunkOutline.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <string>

namespace hex {

namespace {

// Directions in counter-clockwise order, so turning left is +1 and right is +3 (mod 4).
enum Direction : int { East, North, West, South };
constexpr std::array<glm::ivec2, 4> Steps{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

// Directed boundary edges of one chunk, indexed by start corner and direction.
class EdgeSet {
public:
    using Corner = std::array<std::uint8_t, 4>;

    // Over `storage`, which it empties and sizes.
    EdgeSet(int cornersX, int cornersY, std::vector<Corner>& storage) : cornersX_(cornersX), edges_(storage) {
        edges_.assign(static_cast<std::size_t>(cornersX) * static_cast<std::size_t>(cornersY), Corner{});
    }

    void add(glm::ivec2 corner, int direction) { at(corner)[static_cast<std::size_t>(direction)] = Present; }
    bool has(glm::ivec2 corner, int direction) const {
        return at(corner)[static_cast<std::size_t>(direction)] != Absent;
    }
    bool unused(glm::ivec2 corner, int direction) const {
        return at(corner)[static_cast<std::size_t>(direction)] == Present;
    }
    void use(glm::ivec2 corner, int direction) { at(corner)[static_cast<std::size_t>(direction)] = Used; }

private:
    enum State : std::uint8_t { Absent, Present, Used };

    Corner& at(glm::ivec2 c) { return edges_[index(c)]; }
    const Corner& at(glm::ivec2 c) const { return edges_[index(c)]; }
    std::size_t index(glm::ivec2 c) const {
        return static_cast<std::size_t>(c.y) * static_cast<std::size_t>(cornersX_) +
               static_cast<std::size_t>(c.x);
    }

    int cornersX_;
    std::vector<Corner>& edges_;
};

// Every corner a boundary edge arrives at has as many edges leaving it, so when neither a left
// turn nor going straight is possible the right turn is there. Only corners shared by two
// diagonal cells offer a choice; either is a real corner of the outline, and the walk below cuts
// apart whatever loops pass such a corner twice.
int nextDirection(const EdgeSet& edges, glm::ivec2 corner, int arriving) {
    const int left = (arriving + 1) % 4;
    if (edges.has(corner, left)) return left;
    if (edges.has(corner, arriving)) return arriving;
    return (arriving + 3) % 4;
}

using Walk = std::vector<std::pair<glm::ivec2, int>>; // corner and the direction leaving it

// Whether the walk turns at its i-th corner: straight runs are one edge.
bool turnsAt(std::span<const std::pair<glm::ivec2, int>> walk, std::size_t i) {
    return walk[i].second != walk[(i + walk.size() - 1) % walk.size()].second;
}

// The corners of the walk into `loop` (empty, taken from the outliner) at the end of `loops`.
template <class Take>
void addLoop(std::span<const std::pair<glm::ivec2, int>> walk, glm::vec2 offset, Take& take,
             std::vector<OutlineLoop>& loops) {
    std::size_t corners = 0;
    for (std::size_t i = 0; i < walk.size(); ++i)
        corners += turnsAt(walk, i) ? 1 : 0;
    OutlineLoop loop = take(corners);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        if (!turnsAt(walk, i)) continue;
        const glm::ivec2 c = walk[i].first;
        loop.emplace_back(offset.x + static_cast<float>(c.x), offset.y + static_cast<float>(c.y));
    }
    loops.push_back(std::move(loop));
}

// Walks one boundary from a starting edge back to it. At a corner where two diagonal cells meet
// the walk may pass twice (around two cells touching there, or around a hole touching the outside
// there); the stretch between the two visits is cut off as a loop of its own, so that no loop
// revisits a point. Both turns at such a corner are real corners, so cutting keeps every edge
// and the winding of both parts.
template <class Take>
void traceLoops(EdgeSet& edges, glm::ivec2 start, int startDirection, glm::ivec2 corners, glm::vec2 offset,
                Walk& walk, std::vector<int>& visitedAt, Take& take, std::vector<OutlineLoop>& loops) {
    walk.clear();
    visitedAt.assign(static_cast<std::size_t>(corners.x) * static_cast<std::size_t>(corners.y), -1);
    auto visit = [&](glm::ivec2 c) -> int& {
        return visitedAt[static_cast<std::size_t>(c.y) * static_cast<std::size_t>(corners.x) +
                         static_cast<std::size_t>(c.x)];
    };
    glm::ivec2 corner = start;
    int direction = startDirection;
    do {
        if (const int earlier = visit(corner); earlier >= 0) {
            const auto from = walk.begin() + earlier;
            for (auto it = from; it != walk.end(); ++it)
                visit(it->first) = -1;
            addLoop(std::span<const std::pair<glm::ivec2, int>>(
                        walk.data() + earlier, walk.size() - static_cast<std::size_t>(earlier)),
                    offset, take, loops);
            walk.erase(from, walk.end());
        }
        edges.use(corner, direction);
        visit(corner) = static_cast<int>(walk.size());
        walk.emplace_back(corner, direction);
        corner += Steps[static_cast<std::size_t>(direction)];
        direction = nextDirection(edges, corner, direction);
    } while (corner != start || direction != startDirection);
    addLoop(walk, offset, take, loops);
}

} // namespace

std::vector<OutlineLoop> buildChunkOutline(const TileGrid& grid, glm::ivec2 chunk) {
    std::vector<OutlineLoop> loops;
    ChunkOutliner().build(grid, chunk, loops);
    return loops;
}

void ChunkOutliner::build(const TileGrid& grid, glm::ivec2 chunk, std::vector<OutlineLoop>& loops) {
    const glm::ivec2 count = grid.chunkCount();
    if (chunk.x < 0 || chunk.y < 0 || chunk.x >= count.x || chunk.y >= count.y)
        throw std::out_of_range("chunk (" + std::to_string(chunk.x) + ", " + std::to_string(chunk.y) +
                                ") is outside the grid's " + std::to_string(count.x) + " x " +
                                std::to_string(count.y) + " chunks");

    const glm::ivec2 first = chunk * TileGrid::ChunkSize;
    const glm::ivec2 size{std::min(TileGrid::ChunkSize, grid.width() - first.x),
                          std::min(TileGrid::ChunkSize, grid.height() - first.y)};
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size.x && y < size.y && grid.isSolid(first + glm::ivec2(x, y));
    };

    EdgeSet edges(size.x + 1, size.y + 1, edges_);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            if (!solid(x, y)) continue;
            if (!solid(x, y - 1)) edges.add({x, y}, East);
            if (!solid(x + 1, y)) edges.add({x + 1, y}, North);
            if (!solid(x, y + 1)) edges.add({x + 1, y + 1}, West);
            if (!solid(x - 1, y)) edges.add({x, y + 1}, South);
        }
    }

    const glm::vec2 offset(static_cast<float>(first.x), static_cast<float>(first.y));
    auto take = [this](std::size_t points) { return takeLoop(points); };
    for (int y = 0; y <= size.y; ++y) {
        for (int x = 0; x <= size.x; ++x) {
            for (int d = East; d <= South; ++d) {
                if (edges.unused({x, y}, d))
                    traceLoops(edges, {x, y}, d, size + 1, offset, walk_, visitedAt_, take, loops);
            }
        }
    }
    // Shaped tiles (half tiles, slopes) keep their own loops: their edges rarely line up with
    // whole cells, and a loop per polygon rebuilds with its chunk like the rest.
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const glm::ivec2 cell = first + glm::ivec2(x, y);
            for (const TilePolygon& polygon : grid.shapeAt(cell)) {
                OutlineLoop loop = takeLoop(polygon.size());
                for (const glm::vec2& corner : polygon)
                    loop.push_back(corner + glm::vec2(cell));
                loops.push_back(std::move(loop));
            }
        }
}

void ChunkOutliner::recycle(std::vector<OutlineLoop>& loops) {
    // Last first, so that takeLoop, which looks from the end, meets them in their order: a chunk
    // outlined again after a small edit finds each loop's room where it needs it.
    for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop) {
        loop->clear();
        spare_.push_back(std::move(*loop));
    }
    loops.clear();
}

OutlineLoop ChunkOutliner::takeLoop(std::size_t points) {
    // The last that fits (see recycle).
    for (std::size_t i = spare_.size(); i-- > 0;) {
        if (spare_[i].capacity() < points) continue;
        OutlineLoop loop = std::move(spare_[i]);
        spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(i));
        return loop;
    }
    // With room for as many corners again, which an edit that notches the loop finds there.
    OutlineLoop loop;
    loop.reserve(2 * points);
    return loop;
}

} // namespace hex
