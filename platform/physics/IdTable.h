#pragma once
// Who holds each id the physics world handed out. The world picks its ids in rising order from 1
// and never reuses one, so a flat table indexed by id stays dense: a lookup is one bounds check
// and a load, and an entry takes no memory of its own (a node map takes some per join).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hex {

template <class T> class IdTable {
public:
    explicit IdTable(std::size_t room) { owners_.reserve(room); }

    // Null for an id nobody holds.
    T* find(std::uint32_t id) const { return id < owners_.size() ? owners_[id] : nullptr; }
    void set(std::uint32_t id, T* owner) {
        if (id >= owners_.size()) owners_.resize(static_cast<std::size_t>(id) + 1, nullptr);
        owners_[id] = owner;
    }
    void erase(std::uint32_t id) {
        if (id < owners_.size()) owners_[id] = nullptr;
    }

private:
    std::vector<T*> owners_;
};

} // namespace hex
