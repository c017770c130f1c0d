#pragma once
// Makes the tile map on its own object breakable. Before the first frame every cell holding a
// solid tile (collider other than none) gets `singleBodyHP` health; tiles listed in
// `unbreakable` get none and never break. When an object tagged "PlayerBullet" begins a solid
// contact with the map (the bullet's report-only digging part, which nothing stops), nine probes
// around the first contact point each take 4 health from the cell they land in: the point itself,
// `offsetX` to either side, `offsetY` above and below, and the four corners. A cell at 0 or less
// loses its tile, and with it its part of the map's collider from the next physics step on.
// Cells without a tile, decoration and tiles set after the first frame never break.
//
// Contact points lie on the edges of cells (give or take the step's overlap), and an edge point
// belongs to the cell above or right of it: offsets of about half a cell make the probes straddle
// the surface, so the struck tile is hit from whichever side the bullet came.
//
// Cracks: with `cracks` set (a Tilemap covering at least this map's cells, drawn over it, with
// no collider), a damaged cell shows one of `crackTiles` there, lightest first, by the share of
// health it has lost; the crack goes with the tile. `breakSound`, when set, plays once for each
// contact that breaks a tile. Both are optional: without them tiles break unmarked and silently.
//
// Needs a Tilemap on its own object and `singleBodyHP` above 0: std::logic_error naming the field
// at creation otherwise (the loader adds the file); likewise crack tiles without a crack map or
// the reverse, a crack map that does not cover this map, and crack tiles of no tileset of it.
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class AudioSource;
class Tilemap;
struct Collision2D;

// A tile map's cell position (x, y, z) as a key.
struct CellKey {
    int x = 0;
    int y = 0;
    int z = 0;
    bool operator==(const CellKey&) const = default;
};
struct CellKeyHash {
    std::size_t operator()(const CellKey& c) const noexcept;
};

class DestroyMap : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    int singleBodyHP = 0;         // starting health of every breakable tile, above 0
    float offsetX = 0.0f;         // world units from the contact point to the side probes
    float offsetY = 0.0f;         // world units from the contact point to the upper and lower probes
    std::vector<int> unbreakable; // tile ids that never break (a level's bedrock and borders)
    Ref<Tilemap> cracks;          // the crack overlay; null: none
    std::vector<int> crackTiles;  // its tile ids, lightest crack first
    Ref<AudioSource> breakSound;  // played when a contact breaks a tile; null: silent

    // Takes `damage` from the cell's health; at 0 or less the tile goes. Cells that are not
    // breakable, already cleared or outside the map are ignored. `boomEffectPos` is unused.
    void TakeDamage(int damage, glm::ivec3 tilePos, glm::vec3 boomEffectPos);

    // Remaining health of a breakable cell; 0 for one that is not (or no longer) breakable.
    int healthAt(glm::ivec2 cell) const;

    void Awake();
    void Start();
    void OnCollisionEnter2D(const Collision2D& collision);

private:
    void showCrack(glm::ivec2 cell, int health);

    Tilemap* destroyBody = nullptr;
    std::unordered_map<CellKey, int, CellKeyHash> tileHealth;
    bool brokeOne = false; // a tile went in the contact being handled
};

} // namespace hex
