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
    auto field = std::make_shared<const FlowField>(grid, destination);
    if (entries_.size() < capacity_) {
        entries_.push_back({field, uses_});
    } else {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        *oldest = {field, uses_};
    }
    return field;
}

} // namespace hex
