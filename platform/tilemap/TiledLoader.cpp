#include "platform/tilemap/TiledLoader.h"

#include "platform/tilemap/TiledJson.h"

#include <algorithm>
#include <limits>

namespace hex {

namespace {

// Horizontal, vertical and diagonal flip, and hexagonal rotation. The grid and the renderer work
// with plain tile ids.
constexpr TileId FlagBits = 0xF0000000u;

ColliderType readCollider(const TiledNode& value) {
    const std::string v = value.asString();
    if (v == "none") return ColliderType::None;
    if (v == "grid") return ColliderType::Grid;
    value.fail("collider \"" + v + "\" is not one of \"none\", \"grid\"");
}

// `folder` is the folder of the file holding the tileset, relative to the map's folder, so that
// image paths come out relative to the map wherever the tileset lives.
void readTilesetBody(const TiledNode& node, const std::filesystem::path& folder, TiledTileset& tileset,
                     TileColliderTable& colliders) {
    tileset.name = node["name"].asString();
    tileset.image = (folder / node["image"].asString()).lexically_normal();
    tileset.imageWidth = node["imagewidth"].asPositiveInt();
    tileset.imageHeight = node["imageheight"].asPositiveInt();
    tileset.tileWidth = node["tilewidth"].asPositiveInt();
    tileset.tileHeight = node["tileheight"].asPositiveInt();
    tileset.columns = node["columns"].asPositiveInt();
    tileset.tileCount = node["tilecount"].asPositiveInt();
    // Absent means none, as in Tiled.
    tileset.margin = node.has("margin") ? node["margin"].asNonNegativeInt() : 0;
    tileset.spacing = node.has("spacing") ? node["spacing"].asNonNegativeInt() : 0;

    if (!node.has("tiles")) return;
    const TiledNode tiles = node["tiles"];
    for (std::size_t i = 0; i < tiles.arraySize(); ++i) {
        const TiledNode tile = tiles[i];
        const int id = tile["id"].asNonNegativeInt();
        if (id >= tileset.tileCount)
            tile["id"].fail("tile " + std::to_string(id) + " is not in this tileset of " +
                            std::to_string(tileset.tileCount) + " tiles");
        if (!tile.has("properties")) continue;
        const TiledNode properties = tile["properties"];
        for (std::size_t p = 0; p < properties.arraySize(); ++p) {
            const TiledNode property = properties[p];
            if (property["name"].asString() == "collider")
                colliders.set(tileset.firstGid + static_cast<TileId>(id), readCollider(property["value"]));
        }
    }
}

TiledTileset readTileset(const TiledNode& entry, const std::filesystem::path& mapFolder,
                         TileColliderTable& colliders) {
    TiledTileset tileset;
    tileset.firstGid = static_cast<TileId>(entry["firstgid"].asPositiveInt());
    if (!entry.has("source")) {
        readTilesetBody(entry, {}, tileset, colliders);
        return tileset;
    }
    const std::filesystem::path source = entry["source"].asString();
    if (source.extension() == ".tsx")
        entry["source"].fail("\"" + source.generic_string() +
                             "\" is an XML tileset; export it from Tiled as a JSON tileset (.tsj)");
    const std::filesystem::path file = mapFolder / source;
    const nlohmann::json document = readTiledJsonFile(file);
    readTilesetBody(TiledNode(document, file.generic_string()), source.parent_path(), tileset, colliders);
    return tileset;
}

std::vector<TiledTileset> readTilesets(const TiledNode& list, const std::filesystem::path& mapFolder,
                                       TileColliderTable& colliders) {
    std::vector<TiledTileset> tilesets;
    std::vector<TiledNode> places;
    for (std::size_t i = 0; i < list.arraySize(); ++i) {
        tilesets.push_back(readTileset(list[i], mapFolder, colliders));
        places.push_back(list[i]);
    }
    std::vector<std::size_t> order(tilesets.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return tilesets[a].firstGid < tilesets[b].firstGid; });
    for (std::size_t k = 1; k < order.size(); ++k) {
        const TiledTileset& before = tilesets[order[k - 1]];
        const TileId lastOfBefore = before.firstGid + static_cast<TileId>(before.tileCount) - 1;
        if (tilesets[order[k]].firstGid <= lastOfBefore)
            places[order[k]]["firstgid"].fail("tile ids from " + std::to_string(tilesets[order[k]].firstGid) +
                                              " overlap tileset \"" + before.name + "\" (ids " +
                                              std::to_string(before.firstGid) + " to " +
                                              std::to_string(lastOfBefore) + ")");
    }
    std::vector<TiledTileset> sorted;
    for (std::size_t i : order)
        sorted.push_back(std::move(tilesets[i]));
    return sorted;
}

bool hasTileset(const std::vector<TiledTileset>& tilesets, TileId gid) {
    auto after = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                                  [](TileId id, const TiledTileset& t) { return id < t.firstGid; });
    if (after == tilesets.begin()) return false;
    const TiledTileset& owner = *std::prev(after);
    return gid - owner.firstGid < static_cast<TileId>(owner.tileCount);
}

class LayerReader {
public:
    LayerReader(int width, int height, const std::vector<TiledTileset>& tilesets)
        : width_(width), height_(height), tilesets_(tilesets) {}

    void readList(const TiledNode& list, bool visible) {
        for (std::size_t i = 0; i < list.arraySize(); ++i) {
            const TiledNode layer = list[i];
            const std::string type = layer["type"].asString();
            const bool shown = visible && (!layer.has("visible") || layer["visible"].asBool());
            // Object and image layers carry nothing the grid or the tile renderer uses.
            if (type == "group")
                readList(layer["layers"], shown);
            else if (type == "tilelayer")
                layers_.push_back(readTileLayer(layer, shown));
        }
    }

    std::vector<TiledLayer> take() { return std::move(layers_); }

private:
    TiledLayer readTileLayer(const TiledNode& node, bool visible) const {
        TiledLayer layer;
        layer.name = node["name"].asString();
        layer.visible = visible;
        const TiledNode named = node.labelled(layer.name);
        if (named.has("encoding") && named["encoding"].asString() != "csv")
            named.fail("data is " + named["encoding"].asString() +
                       "-encoded; set the layer's tile layer format to CSV in Tiled");
        if (named.has("compression") && !named["compression"].asString().empty())
            named.fail("data is " + named["compression"].asString() +
                       "-compressed; set the layer's tile layer format to CSV in Tiled");

        const TiledNode data = named["data"];
        const std::size_t count = data.arraySize();
        const std::size_t expected = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        if (count != expected)
            named.fail("data has " + std::to_string(count) + " entries, expected " +
                       std::to_string(expected) + " (width " + std::to_string(width_) + " x height " +
                       std::to_string(height_) + ")");

        layer.tiles.assign(expected, 0);
        const auto w = static_cast<std::size_t>(width_);
        for (std::size_t i = 0; i < count; ++i) {
            const nlohmann::json& raw = data.json()[i];
            const TileId stored =
                raw.is_number_unsigned() && raw.get<std::uint64_t>() <= std::numeric_limits<TileId>::max()
                    ? raw.get<TileId>()
                    : data[i].asTileId();
            const TileId gid = stored & ~FlagBits;
            if (gid != 0 && !hasTileset(tilesets_, gid))
                data[i].fail("tile id " + std::to_string(gid) + " belongs to no tileset");
            // Tiled stores rows top-down; the grid counts them bottom-up.
            const std::size_t row = static_cast<std::size_t>(height_) - 1 - i / w;
            layer.tiles[row * w + i % w] = gid;
        }
        return layer;
    }

    int width_;
    int height_;
    const std::vector<TiledTileset>& tilesets_;
    std::vector<TiledLayer> layers_;
};

std::size_t pickLayer(const std::vector<TiledLayer>& layers, std::string_view name, const std::string& file) {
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

TiledMap loadTiledMap(const std::filesystem::path& mapFile, std::string_view layerName) {
    const std::string file = mapFile.generic_string();
    const nlohmann::json document = readTiledJsonFile(mapFile);
    const TiledNode root(document, file);

    const std::string orientation = root["orientation"].asString();
    if (orientation != "orthogonal")
        root["orientation"].fail("\"" + orientation + "\" maps are not supported, only orthogonal ones");
    if (root.has("infinite") && root["infinite"].asBool())
        root["infinite"].fail("infinite maps are not supported; turn off Infinite in the map properties");
    const int width = root["width"].asPositiveInt();
    const int height = root["height"].asPositiveInt();
    const int tileWidth = root["tilewidth"].asPositiveInt();
    const int tileHeight = root["tileheight"].asPositiveInt();

    TileColliderTable colliders;
    std::vector<TiledTileset> tilesets = readTilesets(root["tilesets"], mapFile.parent_path(), colliders);

    LayerReader reader(width, height, tilesets);
    reader.readList(root["layers"], true);
    std::vector<TiledLayer> layers = reader.take();
    const std::size_t picked = pickLayer(layers, layerName, file);

    TileGrid grid(width, height, std::move(colliders));
    const std::vector<TileId>& tiles = layers[picked].tiles;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grid.setTile({x, y}, tiles[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)]);
        }
    }

    return TiledMap{width,  height,         tileWidth, tileHeight, std::move(tilesets), std::move(layers),
                    picked, std::move(grid)};
}

} // namespace hex
