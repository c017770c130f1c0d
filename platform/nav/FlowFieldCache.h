#pragma once

#include "platform/nav/FlowField.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hex {

// Shares flow fields between agents: every agent heading for the same cell of the same grid gets
// the same field, built once, so a replan costs an agent one lookup however many agents there
// are. A field is rebuilt when the grid's version differs from the one it was built from, which
// happens after any tile edit (a tile being cleared, say).
//
// Keeps the fields of the `capacity` most recently asked (version, destination) pairs; fields an
// agent still holds stay valid after the cache lets go of them, and one nobody holds any more is
// rebuilt in its own storage for the next destination. Because grid versions never repeat across
// grids, one cache can serve several grids without mixing them up. Not thread-safe.
class FlowFieldCache {
public:
    // Throws std::invalid_argument for a capacity of 0.
    explicit FlowFieldCache(std::size_t capacity = 8);

    // The field toward `destination` for the grid as it is now.
    std::shared_ptr<const FlowField> get(const TileGrid& grid, glm::ivec2 destination);

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<FlowField> field;
        std::uint64_t lastUse;
    };

    std::size_t capacity_;
    std::vector<Entry> entries_;
    FlowField::Scratch scratch_;
    std::uint64_t uses_ = 0;
};

} // namespace hex
