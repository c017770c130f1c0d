/*
 * Keeps the health of breakable cells in a hash map beside the tile map, and clears a cell's tile
 * once its health is used up. Awake finds the tile map and checks the scene fields, and Start
 * relies on both to fill the health map. A bullet contact is then spread over the probes, each
 * going through TakeDamage, which lowers the health and either updates the crack or removes the
 * tile. The health map decides what can break: a cell without an entry is ignored.
 */
#include "terrain/DestroyMap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/media/AudioSource.h"
#include "platform/physics/Collision2D.h"
#include "platform/serial/Describe.h"
#include "platform/tilemap/Tilemap.h"
#include "player/RequiredParts.h"

namespace hex {
namespace {

constexpr int kProbeDamage = 4; // each probe's share of a bullet's blow
constexpr const char* kDiggerTag = "PlayerBullet";

// The probes around a contact point, in the order they strike: (side, up) in units of the offsets.
constexpr std::array<glm::vec2, 9> kProbes{{
    {0.0f, 0.0f},
    {1.0f, 0.0f},
    {-1.0f, 0.0f},
    {0.0f, 1.0f},
    {0.0f, -1.0f},
    {1.0f, 1.0f},
    {1.0f, -1.0f},
    {-1.0f, 1.0f},
    {-1.0f, -1.0f},
}};

CellKey keyOf(glm::ivec3 cell) {
    return {cell.x, cell.y, cell.z};
}

} // namespace

std::size_t CellKeyHash::operator()(const CellKey& c) const noexcept {
    // Multiplying by 31 between the parts makes their order count. Where std::hash<int> returns
    // the number itself, (1, 2, 0) gives 1023 and (2, 1, 0) gives 1953.
    const std::size_t h = std::hash<int>{}(c.x);
    return (h * 31u + std::hash<int>{}(c.y)) * 31u + std::hash<int>{}(c.z);
}

const ComponentType& DestroyMap::type() {
    static const DescribedType d = Describe<DestroyMap>("DestroyMap")
                                       .field("singleBodyHP", &DestroyMap::singleBodyHP)
                                       .field("offsetX", &DestroyMap::offsetX)
                                       .field("offsetY", &DestroyMap::offsetY)
                                       .field("unbreakable", &DestroyMap::unbreakable)
                                       .field("cracks", &DestroyMap::cracks)
                                       .field("crackTiles", &DestroyMap::crackTiles)
                                       .field("breakSound", &DestroyMap::breakSound)
                                       .done();
    return d.type;
}

void DestroyMap::Awake() {
    const std::string where = gameObject().path() + ": DestroyMap.";
    destroyBody = GetComponent<Tilemap>();
    requirePart(*this, destroyBody != nullptr, "a Tilemap on the same object");
    if (singleBodyHP <= 0)
        throw std::logic_error(where +
                               "singleBodyHP: expected a whole number above 0 (a tile's health), got " +
                               std::to_string(singleBodyHP));
    if (cracks.get() == nullptr && !crackTiles.empty())
        throw std::logic_error(where + "cracks: is not set (or its object is gone), but crackTiles names " +
                               std::to_string(crackTiles.size()) + " crack tiles to show in it");
    // No crack map and no crack tiles is a valid setup, so the remaining checks, which all read
    // the crack map, are skipped.
    if (!cracks.get()) return;
    if (crackTiles.empty())
        throw std::logic_error(where + "crackTiles: is empty, but cracks (" + cracks->gameObject().path() +
                               ") is set: name the crack tiles to show, lightest first");
    const CellBounds own = destroyBody->cellBounds(), over = cracks->cellBounds();
    // `max` is one past the last cell, so the corner to test is `max` less one in both directions.
    if (!over.contains(own.min) || !over.contains(own.max - glm::ivec2(1)))
        throw std::logic_error(where + "cracks: its map (" + cracks->map.path + ") is " +
                               std::to_string(over.max.x) + " x " + std::to_string(over.max.y) +
                               " cells, smaller than this map's " + std::to_string(own.max.x) + " x " +
                               std::to_string(own.max.y));
    const TiledMap& overlay = cracks->tiledMap();
    for (std::size_t i = 0; i < crackTiles.size(); ++i) {
        const int id = crackTiles[i];
        const bool known =
            id > 0 && std::any_of(overlay.tilesets.begin(), overlay.tilesets.end(), [&](const auto& set) {
                // Ids run from `firstGid` up to but not including `firstGid + tileCount`: a first
                // id of 1 with 100 tiles accepts 1 to 100. Zero and negative ids were already
                // refused before the cast.
                return static_cast<TileId>(id) >= set.firstGid &&
                       static_cast<TileId>(id) < set.firstGid + static_cast<TileId>(set.tileCount);
            });
        if (!known)
            throw std::logic_error(where + "crackTiles[" + std::to_string(i) + "]: " + std::to_string(id) +
                                   " is a tile of no tileset of " + cracks->map.path);
    }
}

void DestroyMap::Start() {
    // Emptied first, so that running Start again gives full health to the tiles still standing and
    // keeps no old entries.
    tileHealth.clear();
    const CellBounds bounds = destroyBody->cellBounds();
    // The grid is one layer deep: z runs over the single value 0.
    for (int z = 0; z < 1; ++z) {
        for (int y = bounds.min.y; y < bounds.max.y; ++y) {
            for (int x = bounds.min.x; x < bounds.max.x; ++x) {
                const glm::ivec2 cell{x, y};
                if (!destroyBody->HasTile(cell) || destroyBody->GetColliderType(cell) == ColliderType::None)
                    continue;
                const int id = static_cast<int>(destroyBody->GetTile(cell));
                if (std::find(unbreakable.begin(), unbreakable.end(), id) != unbreakable.end()) continue;
                tileHealth.emplace(CellKey{x, y, z}, singleBodyHP);
            }
        }
    }
}

void DestroyMap::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || collision.gameObject->tag() != kDiggerTag) return;
    // The first contact is read below, so there must be at least one.
    if (collision.contactCount < 1) return;
    const glm::vec2 p = collision.contacts[0].point;
    const glm::vec2 offsets{offsetX, offsetY};
    // Reset before the probes and read after them, so a contact that breaks several tiles still
    // plays one sound.
    brokeOne = false;
    for (const glm::vec2& probe : kProbes) {
        // The product is taken per component: probe (1, -1) with offsets (0.5, 0.5) at point (10,
        // 3) strikes (10.5, 2.5). Probes that land in the same cell add up, so one cell can lose
        // up to 36 health in a contact.
        const glm::vec2 at = p + probe * offsets;
        const glm::ivec2 cell = destroyBody->WorldToCell({at.x, at.y, 0.0f});
        // Start files every cell under z 0, so the key must use 0 here too or no entry would be
        // found.
        TakeDamage(kProbeDamage, {cell.x, cell.y, 0}, glm::vec3(0.0f));
    }
    if (brokeOne && breakSound.get()) breakSound->Play();
}

void DestroyMap::TakeDamage(int damage, glm::ivec3 tilePos, glm::vec3) {
    const glm::ivec2 cell{tilePos.x, tilePos.y};
    const auto entry = tileHealth.find(keyOf(tilePos));
    // Both are needed: the tile may have been cleared by other code while its entry remains, and a
    // tile without an entry is not breakable.
    if (!destroyBody->HasTile(cell) || entry == tileHealth.end()) return;
    entry->second -= damage;
    if (entry->second > 0) {
        showCrack(cell, entry->second);
        return;
    }
    destroyBody->ClearTile(cell);
    // With the entry gone, later probes of the same contact that land in this cell do nothing.
    // `entry` is invalid from here on.
    tileHealth.erase(entry);
    if (cracks.get()) cracks->ClearTile(cell);
    brokeOne = true;
}

void DestroyMap::showCrack(glm::ivec2 cell, int health) {
    if (!cracks.get()) return;
    // Stage k of n shows once the cell has lost k/n of its health: the heaviest crack means the
    // next blow or two break it.
    const auto stages = static_cast<std::int64_t>(crackTiles.size());
    const std::int64_t lost = singleBodyHP - health;
    // Integer division rounds down to the stage. With 20 starting health and 4 crack tiles, a cell
    // at 16 has lost 4: 16 / 20 is stage 0. At 8 it has lost 12: 48 / 20 is stage 2. The 64-bit
    // product cannot overflow, and Awake has made sure that `crackTiles` is not empty and
    // `singleBodyHP` is not 0.
    const auto stage = std::min(stages - 1, stages * lost / singleBodyHP);
    cracks->SetTile(cell, static_cast<TileId>(crackTiles[static_cast<std::size_t>(stage)]));
}

int DestroyMap::healthAt(glm::ivec2 cell) const {
    // Looked up with find, so asking about a cell never adds an entry, which would make it count
    // as breakable.
    const auto entry = tileHealth.find({cell.x, cell.y, 0});
    return entry == tileHealth.end() ? 0 : entry->second;
}

} // namespace hex
