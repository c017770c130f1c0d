/*
 * Loads a Tiled map into tilesets, placed tile layers and a TileGrid filled from the one layer the
 * caller names. Tilesets are read first, because they fill the collider table and the layer reader
 * checks tile ids against them. Layers are then collected as pieces in Tiled's own coordinates,
 * since the extent of an infinite map is known only once its layers have been read. With that box
 * settled, the pieces are copied into arrays of equal size with the rows turned bottom-up, and the
 * chosen array is written to the grid. tiledGridCorner repeats the steps up to the box, so both
 * functions agree on where the grid sits.
 */
#include "platform/tilemap/TiledLoader.h"

#include "platform/tilemap/TiledJson.h"
#include "platform/tilemap/TiledTileCollision.h"
#include "platform/tilemap/TiledTileData.h"
#include "platform/tilemap/TiledXml.h"

#include <glm/common.hpp>

#include <algorithm>
#include <limits>

namespace hex {

namespace {

// Horizontal, vertical and diagonal flip, and hexagonal rotation. The grid and the renderer work
// with plain tile ids.
constexpr TileId FlagBits = 0xF0000000u;
// These three flags are kept per cell as TileFlips; the fourth bit of FlagBits is cleared from the
// id and not recorded.
constexpr TileId HorizontalBit = 0x80000000u;
constexpr TileId VerticalBit = 0x40000000u;
constexpr TileId DiagonalBit = 0x20000000u;

// How many tiles of `tile` pixels fit across `image` pixels after the margin, `spacing` apart, as
// Tiled cuts a tileset image.
std::int64_t tilesAcross(int image, int tile, int margin, int spacing) {
    // The last tile needs no spacing after it, so one spacing is added to the room and each tile
    // then costs tile + spacing. An image of 100 with tiles of 32, margin 1 and spacing 2 gives
    // 101 / 34 = 2; a third tile would need 101 pixels. The sums are 64-bit so that large values
    // from the file cannot overflow an int.
    const std::int64_t room = std::int64_t{image} - margin + spacing;
    return room <= 0 ? 0 : room / (std::int64_t{tile} + spacing);
}

// Every tile of an image tileset must lie inside its image, or the renderer would cut pictures
// out of pixels that are not there.
void refuseTilesOutsideImage(const TiledNode& node, const TiledTileset& tileset) {
    const std::int64_t across =
        tilesAcross(tileset.imageWidth, tileset.tileWidth, tileset.margin, tileset.spacing);
    if (tileset.columns > across)
        node["columns"].fail(std::to_string(tileset.columns) + " columns of " +
                             std::to_string(tileset.tileWidth) + " pixels do not fit the image's width of " +
                             std::to_string(tileset.imageWidth) + " pixels (" + std::to_string(across) +
                             " do)");
    // Rounded up, because a partly filled last row still needs its full height: 10 tiles in 4
    // columns make 3 rows. Columns cannot be zero here, as an image tileset's count was read as
    // positive.
    const std::int64_t rows = (std::int64_t{tileset.tileCount} + tileset.columns - 1) / tileset.columns;
    const std::int64_t down =
        tilesAcross(tileset.imageHeight, tileset.tileHeight, tileset.margin, tileset.spacing);
    if (rows > down)
        node["tilecount"].fail(std::to_string(tileset.tileCount) + " tiles in " +
                               std::to_string(tileset.columns) + " columns make " + std::to_string(rows) +
                               " rows of " + std::to_string(tileset.tileHeight) +
                               " pixels; the image's height of " + std::to_string(tileset.imageHeight) +
                               " pixels holds " + std::to_string(down));
}

// `folder` is the folder of the file holding the tileset, relative to the map's folder, so that
// image paths come out relative to the map wherever the tileset lives.
void readTilesetBody(const TiledNode& node, const std::filesystem::path& folder, glm::vec2 cell,
                     TiledTileset& tileset, TileColliderTable& colliders) {
    tileset.name = node["name"].asString();
    // A tileset without an image of its own is an image collection.
    const bool collection = !node.has("image");
    if (!collection) {
        // Normalising removes the detours: folder "tilesets/ground" with image "../img/a.png"
        // becomes "tilesets/img/a.png".
        tileset.image = (folder / node["image"].asString()).lexically_normal();
        tileset.imageWidth = node["imagewidth"].asPositiveInt();
        tileset.imageHeight = node["imageheight"].asPositiveInt();
    }
    tileset.tileWidth = node["tilewidth"].asPositiveInt();
    tileset.tileHeight = node["tileheight"].asPositiveInt();
    // A collection has no image to cut up, so 0 columns is accepted for it; an image tileset's row
    // count is divided by this number.
    tileset.columns = collection ? node["columns"].asNonNegativeInt() : node["columns"].asPositiveInt();
    tileset.tileCount = node["tilecount"].asPositiveInt();
    // Absent means none, as in Tiled.
    tileset.margin = node.has("margin") ? node["margin"].asNonNegativeInt() : 0;
    if (node.has("tileoffset"))
        tileset.tileOffset = {node["tileoffset"]["x"].asInt(), node["tileoffset"]["y"].asInt()};
    tileset.spacing = node.has("spacing") ? node["spacing"].asNonNegativeInt() : 0;
    // Has to follow the reading of size, columns, tile count, margin and spacing, which it uses
    // together.
    if (!collection) refuseTilesOutsideImage(node, tileset);

    // An image tileset lists just the tiles that carry extra data, so a missing list is normal
    // there. For a collection the list is where the pictures come from.
    if (!node.has("tiles")) {
        if (collection) node.fail("an image collection without tiles");
        return;
    }
    const TiledNode tiles = node["tiles"];
    for (std::size_t i = 0; i < tiles.arraySize(); ++i) {
        const TiledNode tile = tiles[i];
        const int id = tile["id"].asNonNegativeInt();
        // Ids in a collection may have gaps and can exceed the tile count, so they are not
        // compared with it. In an image tileset they run from 0 to tileCount - 1.
        if (collection) {
            if (!tile.has("image"))
                tile.fail("tile " + std::to_string(id) + " of an image collection has no image");
            tileset.tileImages.push_back({id, (folder / tile["image"].asString()).lexically_normal(),
                                          tile["imagewidth"].asPositiveInt(),
                                          tile["imageheight"].asPositiveInt()});
        } else if (id >= tileset.tileCount) {
            tile["id"].fail("tile " + std::to_string(id) + " is not in this tileset of " +
                            std::to_string(tileset.tileCount) + " tiles");
        }
        if (tile.has("animation")) {
            const TiledNode frames = tile["animation"];
            std::vector<TiledFrame>& animation = tileset.animations[id];
            for (std::size_t f = 0; f < frames.arraySize(); ++f)
                animation.push_back(
                    {frames[f]["tileid"].asNonNegativeInt(), frames[f]["duration"].asPositiveInt()});
        }
        // back() is the picture added in this same pass, because a collection's tiles differ in
        // height. Sorting the pictures inside the loop would break this.
        const float tileHeight =
            static_cast<float>(collection ? tileset.tileImages.back().height : tileset.tileHeight);
        // Colliders are stored under global ids: local tile 4 of a tileset starting at 101 is
        // recorded as 105. Both parts are non-negative ints, so their sum fits in 32 unsigned
        // bits.
        readTileCollision(tile, node.file() + ": tileset \"" + tileset.name + "\" tile " + std::to_string(id),
                          tileset.firstGid + static_cast<TileId>(id), tileHeight, cell, colliders);
    }
    // holds() does a binary search in this list and idSpan() takes its last entry as the highest
    // id, so both depend on this order.
    std::sort(tileset.tileImages.begin(), tileset.tileImages.end(),
              [](const TiledTileImage& a, const TiledTileImage& b) { return a.id < b.id; });
}

TiledTileset readTileset(const TiledNode& entry, const std::filesystem::path& mapFolder, glm::vec2 cell,
                         TileColliderTable& colliders) {
    TiledTileset tileset;
    tileset.firstGid = static_cast<TileId>(entry["firstgid"].asPositiveInt());
    if (!entry.has("source")) {
        // An embedded tileset lives in the map file itself, so its image paths are already
        // relative to the map and the folder stays empty.
        readTilesetBody(entry, {}, cell, tileset, colliders);
        return tileset;
    }
    const std::filesystem::path source = entry["source"].asString();
    // The file is opened through the map's folder, but only the source's own folder is passed on.
    // For "tilesets/ground.tsj" that is "tilesets", which keeps image paths relative to the map
    // instead of to the working directory.
    const std::filesystem::path file = mapFolder / source;
    const nlohmann::json document = readTiledFile(file);
    readTilesetBody(TiledNode(document, file.generic_string()), source.parent_path(), cell, tileset,
                    colliders);
    return tileset;
}

// `cell`: the map's cell size in pixels.
std::vector<TiledTileset> readTilesets(const TiledNode& list, const std::filesystem::path& mapFolder,
                                       glm::vec2 cell, TileColliderTable& colliders) {
    std::vector<TiledTileset> tilesets;
    // Kept parallel to tilesets so that an overlap can be reported at the entry that causes it.
    std::vector<TiledNode> places;
    for (std::size_t i = 0; i < list.arraySize(); ++i) {
        tilesets.push_back(readTileset(list[i], mapFolder, cell, colliders));
        places.push_back(list[i]);
    }
    // Indices are sorted rather than the tilesets, so that an index still leads to the matching
    // entry in places.
    std::vector<std::size_t> order(tilesets.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return tilesets[a].firstGid < tilesets[b].firstGid; });
    for (std::size_t k = 1; k < order.size(); ++k) {
        const TiledTileset& before = tilesets[order[k - 1]];
        // A tileset starting at 1 that spans 100 ids ends at 100, so the next may start at 101 or
        // later; gaps are allowed. A collection with an empty tile list spans 0 and ends one below
        // its start, which blocks nothing. With the list sorted, comparing neighbours is enough.
        const TileId lastOfBefore = before.firstGid + before.idSpan() - 1;
        if (tilesets[order[k]].firstGid <= lastOfBefore)
            places[order[k]]["firstgid"].fail("tile ids from " + std::to_string(tilesets[order[k]].firstGid) +
                                              " overlap tileset \"" + before.name + "\" (ids " +
                                              std::to_string(before.firstGid) + " to " +
                                              std::to_string(lastOfBefore) + ")");
    }
    std::vector<TiledTileset> sorted;
    // Moved only after the overlap check, which still reads names and ranges from the unsorted
    // list.
    for (std::size_t i : order)
        sorted.push_back(std::move(tilesets[i]));
    return sorted;
}

glm::vec2 cellPixels(const TiledNode& root) {
    return {static_cast<float>(root["tilewidth"].asPositiveInt()),
            static_cast<float>(root["tileheight"].asPositiveInt())};
}

void refuseOversizedMap(const TiledNode& place, std::int64_t width, std::int64_t height, const char* what) {
    const std::string size =
        std::string(what) + " of " + std::to_string(width) + " x " + std::to_string(height) + " cells";
    // The sides are checked before the product is formed, so the multiplication works on bounded
    // numbers.
    if (width > kMaxMapSide || height > kMaxMapSide)
        place.fail(size + " is wider or taller than the " + std::to_string(kMaxMapSide) +
                   " cells a map's side may have");
    if (width * height > kMaxMapCells)
        place.fail(size + " is larger than the " + std::to_string(kMaxMapCells) + " cells a map may have");
}

// An infinite map's chunk lies within kMaxMapCells cells of the origin: no map that may be
// loaded reaches further, and sums of such places never overflow.
int cellWithinReach(const TiledNode& node) {
    const int cell = node.asInt();
    if (cell < -kMaxMapCells || cell > kMaxMapCells)
        node.fail("expected a cell within +-" + std::to_string(kMaxMapCells) + ", got " +
                  std::to_string(cell));
    return cell;
}

bool hasTileset(const std::vector<TiledTileset>& tilesets, TileId gid) {
    // Needs the tilesets sorted by firstGid. The search finds the first tileset starting after
    // gid, and the one before it is the sole candidate. With starts 1 and 101, gid 100 goes to the
    // first as local id 99 and gid 101 to the second as local id 0. An id below the first start
    // has no owner, and holds() rejects ids in a gap or past the end.
    auto after = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                                  [](TileId id, const TiledTileset& t) { return id < t.firstGid; });
    if (after == tilesets.begin()) return false;
    const TiledTileset& owner = *std::prev(after);
    return owner.holds(gid - owner.firstGid);
}

// A tile layer as Tiled stores it: pieces of Tiled cells (the whole map for a finite map, its
// chunks for an infinite one), placed at Tiled cell coordinates (x right, y down).
struct StoredPiece {
    glm::ivec2 at{0};
    glm::ivec2 size{0};
    std::vector<TileId> gids; // row by row from the top, flip bits cleared
    std::vector<TileFlips> flips;
};

// Holds a layer between reading and placing, while the box is still unknown. Until placeLayer
// runs, look carries appearance only, with no name or tiles.
struct StoredLayer {
    std::string name;
    bool visible = true;
    std::vector<StoredPiece> pieces;
    TiledLayer look; // opacity, tint, offset, parallax
};

// A layer's look on top of the look of the groups holding it.
TiledLayer readLook(const TiledNode& layer, const TiledLayer& outer) {
    // Factors multiply and offsets add on the way down: a layer of opacity 0.5 in a group of
    // opacity 0.5 ends at 0.25. A field the layer leaves out counts as 1 or 0 and so keeps the
    // group's value.
    TiledLayer look;
    look.opacity = outer.opacity * layer.floatOr("opacity", 1.0f);
    look.tint = outer.tint * (layer.has("tintcolor") ? layer["tintcolor"].asColour() : glm::vec4(1.0f));
    look.offset = outer.offset + glm::vec2(layer.floatOr("offsetx", 0.0f), layer.floatOr("offsety", 0.0f));
    look.parallax =
        outer.parallax * glm::vec2(layer.floatOr("parallaxx", 1.0f), layer.floatOr("parallaxy", 1.0f));
    return look;
}

// Flattens the tree of groups into one list of tile layers in file order. It keeps a reference to
// the tilesets, which must be sorted and must stay in place while reading; loadTiledMap moves them
// away only at the very end.
class LayerReader {
public:
    LayerReader(int width, int height, bool infinite, const std::vector<TiledTileset>& tilesets)
        : width_(width), height_(height), infinite_(infinite), tilesets_(tilesets) {}

    void readList(const TiledNode& list, bool visible, const TiledLayer& outer = {}) {
        for (std::size_t i = 0; i < list.arraySize(); ++i) {
            const TiledNode layer = list[i];
            const std::string type = layer["type"].asString();
            // Visibility is inherited, so a hidden group hides what is inside it even where a
            // layer is marked visible. Hidden layers are still read and kept.
            const bool shown = visible && (!layer.has("visible") || layer["visible"].asBool());
            // Object and image layers carry nothing the grid or the tile renderer uses.
            if (type == "group")
                readList(layer["layers"], shown, readLook(layer, outer));
            else if (type == "tilelayer") {
                layers_.push_back(readTileLayer(layer, shown));
                layers_.back().look = readLook(layer, outer);
            }
        }
    }

    const std::vector<StoredLayer>& layers() const { return layers_; }

private:
    StoredLayer readTileLayer(const TiledNode& node, bool visible) const {
        StoredLayer layer;
        layer.name = node["name"].asString();
        layer.visible = visible;
        // The label is added once the name is known, so a layer without a name is reported by its
        // index alone.
        const TiledNode named = node.labelled(layer.name);
        const std::string encoding = named.has("encoding") ? named["encoding"].asString() : "csv";
        const std::string compression = named.has("compression") ? named["compression"].asString() : "";
        if (!infinite_) {
            layer.pieces.push_back(
                readPiece(named["data"], encoding, compression, {0, 0}, {width_, height_}));
            return layer;
        }
        const TiledNode chunks = named["chunks"];
        for (std::size_t i = 0; i < chunks.arraySize(); ++i) {
            const TiledNode chunk = chunks[i];
            const glm::ivec2 at{cellWithinReach(chunk["x"]), cellWithinReach(chunk["y"])};
            const glm::ivec2 size{chunk["width"].asPositiveInt(), chunk["height"].asPositiveInt()};
            // Refused before decoding, because the chunk's size decides how many tiles are decoded
            // and how much room the flips take.
            refuseOversizedMap(chunk["width"], size.x, size.y, "a chunk");
            layer.pieces.push_back(readPiece(chunk["data"], encoding, compression, at, size));
        }
        return layer;
    }

    StoredPiece readPiece(const TiledNode& data, const std::string& encoding, const std::string& compression,
                          glm::ivec2 at, glm::ivec2 size) const {
        StoredPiece piece{at, size, {}, {}};
        const std::size_t count = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
        // The loop below indexes gids up to count, so it relies on the decoder returning that many
        // ids.
        piece.gids = decodeTileData(data, encoding, compression, count);
        piece.flips.assign(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            // The flips are taken from the stored value before the id is cleaned: 0xA0000007 is
            // tile 7 flipped horizontally and diagonally.
            const TileId stored = piece.gids[i];
            piece.flips[i] = static_cast<TileFlips>(((stored & HorizontalBit) ? TileFlipHorizontal : 0) |
                                                    ((stored & VerticalBit) ? TileFlipVertical : 0) |
                                                    ((stored & DiagonalBit) ? TileFlipDiagonal : 0));
            const TileId gid = piece.gids[i] & ~FlagBits;
            // Zero is an empty cell and needs no tileset. The plain form is an array, so the
            // message can point at the very entry; encoded data is one value, and there the cell
            // in the message has to do. In a chunk 16 wide, entry 35 is column 3, row 2, counted
            // from the chunk's corner.
            if (gid != 0 && !hasTileset(tilesets_, gid))
                (encoding == "csv" ? data[i] : data)
                    .fail("tile id " + std::to_string(gid) + " belongs to no tileset (cell " +
                          std::to_string(at.x + static_cast<int>(i) % size.x) + ", " +
                          std::to_string(at.y + static_cast<int>(i) / size.x) + ")");
            piece.gids[i] = gid;
        }
        return piece;
    }

    int width_;
    int height_;
    bool infinite_;
    const std::vector<TiledTileset>& tilesets_;
    std::vector<StoredLayer> layers_;
};

// The Tiled cells the grid covers: the whole of a finite map; the box around every tile of an
// infinite one (its chunks' empty margins dropped).
CellBounds storedBounds(const std::vector<StoredLayer>& layers, const TiledNode& root) {
    // Starts inside out, so the first tile sets both corners. If no tile is met it stays inside
    // out, which is what the test after the loops looks for.
    CellBounds box{{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                   {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()}};
    for (const StoredLayer& layer : layers)
        for (const StoredPiece& piece : layer.pieces)
            for (std::size_t i = 0; i < piece.gids.size(); ++i) {
                if (piece.gids[i] == 0) continue;
                const glm::ivec2 cell = piece.at + glm::ivec2(static_cast<int>(i) % piece.size.x,
                                                              static_cast<int>(i) / piece.size.x);
                box.min = glm::min(box.min, cell);
                // The upper corner is exclusive: a lone tile at (3, -2) gives min (3, -2) and max
                // (4, -1), a box of 1 x 1.
                box.max = glm::max(box.max, cell + 1);
            }
    if (box.min.x > box.max.x) root.fail("the infinite map has no tiles in any tile layer");
    // Two far apart tiles can span a huge box, so it is refused before placeLayer allocates arrays
    // of that size. The differences are taken in 64 bits.
    refuseOversizedMap(root, std::int64_t{box.max.x} - box.min.x, std::int64_t{box.max.y} - box.min.y,
                       "the box around the tiles of the infinite map");
    return box;
}

// The result has the size of the box whatever the layer itself covers, so one index means the same
// cell in every placed layer.
TiledLayer placeLayer(const StoredLayer& stored, const CellBounds& box) {
    const glm::ivec2 size = box.max - box.min;
    const std::size_t cells = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    TiledLayer layer = stored.look;
    layer.name = stored.name;
    layer.visible = stored.visible;
    layer.tiles.assign(cells, 0);
    layer.flips.assign(cells, 0);
    for (const StoredPiece& piece : stored.pieces)
        for (std::size_t i = 0; i < piece.gids.size(); ++i) {
            // Empty cells must be skipped, not copied: in an infinite map they can lie outside the
            // box, where the index below would be out of range. Where pieces overlap, an empty
            // cell also leaves an earlier tile standing.
            if (piece.gids[i] == 0) continue;
            const glm::ivec2 cell =
                piece.at +
                glm::ivec2(static_cast<int>(i) % piece.size.x, static_cast<int>(i) / piece.size.x) - box.min;
            // Tiled stores rows top-down; the grid counts them bottom-up.
            const int row = size.y - 1 - cell.y;
            const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(size.x) +
                                   static_cast<std::size_t>(cell.x);
            layer.tiles[at] = piece.gids[i];
            layer.flips[at] = piece.flips[i];
        }
    return layer;
}

std::size_t pickLayer(const std::vector<TiledLayer>& layers, std::string_view name, const std::string& file) {
    // Tiled lets layers share a name, so the matches are counted instead of taking the first.
    // Layers from inside groups and hidden ones take part too.
    std::vector<std::size_t> matches;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == name) matches.push_back(i);
    }
    if (matches.size() == 1) return matches.front();
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (matches.size() > 1)
        throw TiledError(file + ": " + std::to_string(matches.size()) + " tile layers are named " + quoted +
                         "; rename all but one");
    std::string known;
    for (const TiledLayer& layer : layers)
        known += (known.empty() ? "\"" : ", \"") + layer.name + "\"";
    throw TiledError(file + ": no tile layer named " + quoted +
                     (known.empty() ? " (the map has no tile layers)" : " (tile layers: " + known + ")"));
}

} // namespace

bool TiledTileset::holds(TileId localId) const {
    // A tileset without an image is a collection, whose ids may have gaps, so the id has to be
    // looked up. The comparison reads just the id, and the other fields of the probe are fillers.
    if (image.empty())
        return std::binary_search(
            tileImages.begin(), tileImages.end(), TiledTileImage{static_cast<int>(localId), {}, 0, 0},
            [](const TiledTileImage& a, const TiledTileImage& b) { return a.id < b.id; });
    return localId < static_cast<TileId>(tileCount);
}

TileId TiledTileset::idSpan() const {
    // Measured by the highest id, not by the number of pictures: ids 0, 3 and 7 span 8. Ids in the
    // gaps are reserved against overlap, yet holds() still denies them.
    if (image.empty()) return tileImages.empty() ? 0 : static_cast<TileId>(tileImages.back().id) + 1;
    return static_cast<TileId>(tileCount);
}

glm::ivec2 tiledGridCorner(const std::filesystem::path& mapFile) {
    const nlohmann::json document = readTiledFile(mapFile);
    const TiledNode root(document, mapFile.generic_string());
    // A finite map starts at Tiled's cell (0, 0) with y down, so its bottom-left corner follows
    // from the height, without reading tilesets or layers.
    if (!root.has("infinite") || !root["infinite"].asBool()) return {0, root["height"].asPositiveInt()};
    // Filled because reading tilesets requires a table, then dropped; only the box is wanted here.
    TileColliderTable colliders;
    const std::vector<TiledTileset> tilesets =
        readTilesets(root["tilesets"], mapFile.parent_path(), cellPixels(root), colliders);
    LayerReader reader(0, 0, true, tilesets);
    reader.readList(root["layers"], true);
    const CellBounds box = storedBounds(reader.layers(), root);
    return {box.min.x, box.max.y};
}

TiledMap loadTiledMap(const std::filesystem::path& mapFile, std::string_view layerName) {
    const std::string file = mapFile.generic_string();
    const nlohmann::json document = readTiledFile(mapFile);
    const TiledNode root(document, file);

    const std::string orientation = root["orientation"].asString();
    if (orientation != "orthogonal")
        root["orientation"].fail("\"" + orientation + "\" maps are not supported, only orthogonal ones");
    const bool infinite = root.has("infinite") && root["infinite"].asBool();
    const int tileWidth = root["tilewidth"].asPositiveInt();
    const int tileHeight = root["tileheight"].asPositiveInt();

    // Checked before any layer is decoded, since the map's size sets how many cells each layer
    // must supply. An infinite map is checked by its chunks and its box instead.
    if (!infinite)
        refuseOversizedMap(root["width"], root["width"].asPositiveInt(), root["height"].asPositiveInt(),
                           "a map");
    TileColliderTable colliders;
    std::vector<TiledTileset> tilesets =
        readTilesets(root["tilesets"], mapFile.parent_path(), cellPixels(root), colliders);

    LayerReader reader(infinite ? 0 : root["width"].asPositiveInt(),
                       infinite ? 0 : root["height"].asPositiveInt(), infinite, tilesets);
    reader.readList(root["layers"], true);
    const CellBounds box = infinite ? storedBounds(reader.layers(), root)
                                    : CellBounds{{0, 0}, {root["width"].asInt(), root["height"].asInt()}};
    // The whole set is placed, not just the named layer, because the map also hands the layers
    // over for drawing.
    std::vector<TiledLayer> layers;
    for (const StoredLayer& stored : reader.layers())
        layers.push_back(placeLayer(stored, box));
    const std::size_t picked = pickLayer(layers, layerName, file);

    const glm::ivec2 size = box.max - box.min;
    // The table can be given away here, as reading the tilesets was the last step that added to
    // it.
    TileGrid grid(size.x, size.y, std::move(colliders));
    const std::vector<TileId>& tiles = layers[picked].tiles;
    // placeLayer has already turned the rows bottom-up, so grid and array share the same row
    // numbers and no flip is needed.
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            grid.setTile({x, y}, tiles[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) +
                                       static_cast<std::size_t>(x)]);
        }
    }

    // The box's left and bottom edges form the corner, matching tiledGridCorner. picked is an
    // index, so it still names the right layer after the vector has moved.
    return TiledMap{size.x,
                    size.y,
                    tileWidth,
                    tileHeight,
                    {box.min.x, box.max.y},
                    {root.floatOr("parallaxoriginx", 0.0f), root.floatOr("parallaxoriginy", 0.0f)},
                    std::move(tilesets),
                    std::move(layers),
                    picked,
                    std::move(grid)};
}

} // namespace hex
