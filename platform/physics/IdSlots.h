#pragma once
// The world's records by id. The ids the world picks rise from 1 and are never used again, so
// the records sit in a flat table indexed by id, where joining a collider or a body takes no
// memory of its own once the table has room (a node map takes some per record). An id a caller
// picked far beyond the table's reach goes to a node map instead, so that a sparse id costs no
// table as long as itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace hex {

template <class T> class IdSlots {
public:
    explicit IdSlots(std::size_t room) { slots_.reserve(room); }

    T* find(std::uint32_t id) {
        if (id < slots_.size()) return slots_[id] ? &*slots_[id] : nullptr;
        const auto it = far_.find(id);
        return it == far_.end() ? nullptr : &it->second;
    }
    const T* find(std::uint32_t id) const { return const_cast<IdSlots*>(this)->find(id); }
    bool contains(std::uint32_t id) const { return find(id) != nullptr; }
    // std::out_of_range for an id nobody holds, as a map's at().
    T& at(std::uint32_t id) {
        if (T* record = find(id)) return *record;
        throw std::out_of_range("IdSlots::at: no record " + std::to_string(id));
    }
    const T& at(std::uint32_t id) const { return const_cast<IdSlots*>(this)->at(id); }

    // The id must be free.
    T& emplace(std::uint32_t id, T&& record) {
        if (id >= slots_.size() && id > slots_.size() + kReach)
            return far_.emplace(id, std::move(record)).first->second;
        if (id >= slots_.size()) slots_.resize(static_cast<std::size_t>(id) + 1);
        return slots_[id].emplace(std::move(record));
    }
    void erase(std::uint32_t id) {
        if (id < slots_.size())
            slots_[id].reset();
        else
            far_.erase(id);
    }

private:
    // How far past the table an id may lie and still grow it.
    static constexpr std::size_t kReach = 4096;

    std::vector<std::optional<T>> slots_;
    std::unordered_map<std::uint32_t, T> far_;
};

} // namespace hex
