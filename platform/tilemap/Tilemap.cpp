/*
 * Keeps one loaded Tiled map for a scene object and answers cell queries and edits from its grid.
 * The map arrives either while the scene fields are read, through loadNamed, or in Awake; both end
 * in load, which also advances the count that tells the collider to start over. Accessors go
 * through loaded, which throws until a map is there. An edit is written twice, to the grid and to
 * the layer kept for drawing, and the two must stay in step.
 */
#include "platform/tilemap/Tilemap.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneError.h"

namespace hex {
// A plain field whose read is followed by an attempt to load the map, so that the second of
// `map` and `layer` to be read (in whatever order the file gives them) loads it.
template <class M> FieldDesc Tilemap::loadingField(std::string name, M Tilemap::*member) {
    FieldDesc desc;
    desc.name = std::move(name);
    desc.kind = FieldCodec<M>::kind;
    desc.read = [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
        auto& tilemap = static_cast<Tilemap&>(c);
        // The value has to be stored first, because loadNamed looks at the members and not at the
        // value just read.
        FieldCodec<M>::read(v, tilemap.*member, ctx);
        tilemap.loadNamed(ctx);
    };
    desc.write = [member](const Component& c) {
        return FieldCodec<M>::write(static_cast<const Tilemap&>(c).*member);
    };
    return desc;
}

const ComponentType& Tilemap::type() {
    static const DescribedType d = Describe<Tilemap>("Tilemap")
                                       .fieldsOf(FieldTable{{loadingField("map", &Tilemap::map),
                                                             loadingField("layer", &Tilemap::layer)}})
                                       .done();
    return d.type;
}

void Tilemap::loadNamed(FieldContext& ctx) {
    // The first of the two fields to be read stops here because the other is still empty. Once
    // both are set, reading either one again loads the map again.
    if (map.empty() || layer.empty()) return;
    try {
        load();
    } catch (const TiledError& e) {
        ctx.fail(e.what());
    }
}

void Tilemap::load() {
    // Loaded into a local first, so if this throws, the previous map and the load count stay as
    // they were.
    TiledMap fresh = loadTiledMap(map.path, layer);
    // Assigned in place, so references handed out by tiledMap() and grid() stay valid.
    if (map_)
        *map_ = std::move(fresh);
    else
        map_.emplace(std::move(fresh));
    ++loads_;
}

void Tilemap::Awake() {
    // A map loaded while the scene was read is kept as it is.
    if (map_) return;
    const std::string where = gameObject().path() + ": Tilemap";
    if (map.empty()) throw SceneError(where + ".map: no map file given");
    if (layer.empty()) throw SceneError(where + ".layer: no tile layer named");
    try {
        load();
    } catch (const TiledError& e) {
        throw SceneError(where + " (map \"" + map.path + "\", layer \"" + layer + "\"): " + e.what());
    }
}

const TiledMap& Tilemap::loaded() const {
    if (!map_) throw std::logic_error(gameObject().path() + ": Tilemap has no map loaded yet");
    return *map_;
}

const TiledMap& Tilemap::tiledMap() const {
    return loaded();
}
const TileGrid& Tilemap::grid() const {
    return loaded().grid;
}

TileGrid& Tilemap::editableGrid() {
    // Called only for its check. Tiles written straight to this grid do not reach the drawn layer;
    // SetTile updates both.
    loaded();
    return map_->grid;
}

CellBounds Tilemap::cellBounds() const {
    const TileGrid& g = grid();
    return {{0, 0}, {g.width(), g.height()}};
}

bool Tilemap::HasTile(glm::ivec2 cell) const {
    return grid().hasTile(cell);
}
TileId Tilemap::GetTile(glm::ivec2 cell) const {
    return grid().getTile(cell);
}
ColliderType Tilemap::GetColliderType(glm::ivec2 cell) const {
    return grid().colliderType(cell);
}

void Tilemap::SetTile(glm::ivec2 cell, TileId tile) {
    TileGrid& g = editableGrid();
    // Comes first because it throws for a cell outside the grid, before the index below is formed
    // or the drawn layer changes. On a grid 10 wide, cell (3, 2) has index 2 * 10 + 3 = 23.
    g.setTile(cell, tile);
    TiledLayer& drawn = map_->layers.at(map_->gridLayer);
    const std::size_t at = static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(g.width()) +
                           static_cast<std::size_t>(cell.x);
    drawn.tiles[at] = tile;
    drawn.flips[at] = 0; // a tile set by the game stands as drawn in its tileset
}

glm::ivec2 Tilemap::WorldToCell(const glm::vec3& world) const {
    // With the object at (10, 0), unturned and unscaled, world (12.7, 3.2) is local (2.7, 3.2) and
    // so cell (2, 3).
    const glm::vec3 local = transform().inverseTransformPoint(world);
    return TileGrid::worldToCell({0.0f, 0.0f}, {local.x, local.y});
}

glm::vec3 Tilemap::CellToWorld(glm::ivec2 cell) const {
    return transform().transformPoint({static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f});
}

glm::vec3 Tilemap::GetCellCenterWorld(glm::ivec2 cell) const {
    // Half a cell is added in local space, before the transform, so the centre is also right on a
    // turned or scaled map.
    return transform().transformPoint(
        {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, 0.0f});
}

} // namespace hex
