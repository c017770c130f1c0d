#include "platform/nav/FlowFieldCache.h"

#include <algorithm>
#include <stdexcept>

namespace hex {

FlowFieldCache::FlowFieldCache(std::size_t capacity) : capacity_(capacity) {
    if (capacity == 0) throw std::invalid_argument("a flow field cache needs room for at least one field");
    entries_.reserve(capacity);
}

std::shared_ptr<const FlowField> FlowFieldCache::get(const TileGrid& grid, glm::ivec2 destination) {
    ++uses_;
    // A handful of entries: a linear scan beats any map here.
    for (Entry& entry : entries_) {
        if (entry.field->gridVersion() == grid.version() && entry.field->destination() == destination) {
            entry.lastUse = uses_;
            return entry.field;
        }
    }
    if (entries_.size() < capacity_) {
        entries_.push_back({std::make_shared<FlowField>(grid, destination, scratch_), uses_});
        return entries_.back().field;
    }
    Entry& oldest = *std::min_element(entries_.begin(), entries_.end(),
                                      [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    // A field only the cache still holds is built again in its own storage: agents replan each
    // time their target enters another cell, and a new field would be heap allocations each time.
    if (oldest.field.use_count() == 1)
        oldest.field->rebuild(grid, destination, scratch_);
    else
        oldest.field = std::make_shared<FlowField>(grid, destination, scratch_);
    oldest.lastUse = uses_;
    return oldest.field;
}

} // namespace hex
