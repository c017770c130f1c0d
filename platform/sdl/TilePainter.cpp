#include "platform/sdl/TilePainter.h"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>

#include "platform/core/Scene.h"
#include "platform/sdl/DrawIndex.h"
#include "platform/tilemap/Tilemap.h"

namespace hex::sdl {
namespace {

constexpr float MsPerSecond = 1000.0f;

const TiledTileset* tilesetOf(const TiledMap& map, TileId id) {
    const TiledTileset* found = nullptr;
    for (const TiledTileset& t : map.tilesets)
        if (t.firstGid <= id) found = &t; // ascending firstGid: the last one at or below the id
    return found && found->holds(id - found->firstGid) ? found : nullptr;
}

// Whether another map in `maps` of the same file holds `layer` as its own.
bool heldElsewhere(const std::vector<const Tilemap*>& maps, const Tilemap& self, const std::string& layer) {
    return std::any_of(maps.begin(), maps.end(), [&](const Tilemap* m) {
        return m != &self && m->map.path == self.map.path && m->layer == layer;
    });
}

// The tile an animated tile shows `seconds` into its loop; the tile itself when not animated.
int animatedTile(const TiledTileset& set, int tile, float seconds) {
    const auto it = set.animations.find(tile);
    if (it == set.animations.end() || it->second.empty()) return tile;
    int loop = 0;
    for (const TiledFrame& f : it->second)
        loop += f.durationMs;
    int at = static_cast<int>(std::fmod(seconds * MsPerSecond, static_cast<float>(loop)));
    for (const TiledFrame& f : it->second) {
        if (at < f.durationMs) return set.holds(static_cast<TileId>(f.tileId)) ? f.tileId : tile;
        at -= f.durationMs;
    }
    return tile;
}

// How many cells a tile may reach past its own cell, so that tiles standing in cells just outside
// the view still get drawn.
int reachOf(const TiledMap& map) {
    int reach = 1;
    for (const TiledTileset& set : map.tilesets) {
        int w = set.tileWidth, h = set.tileHeight;
        for (const TiledTileImage& image : set.tileImages) {
            w = std::max(w, image.width);
            h = std::max(h, image.height);
        }
        reach = std::max(
            {reach, (w + map.tileWidth - 1) / map.tileWidth, (h + map.tileHeight - 1) / map.tileHeight});
    }
    return reach;
}

} // namespace

void TilePainter::draw(const Scene& scene, const WorldView& view) {
    maps_.clear();
    for (const Tilemap* map : DrawIndex::of(scene).tilemaps())
        if (map->gameObject().activeInHierarchy()) maps_.push_back(map);
    drawn_ = 0;
    seconds_ = scene.time();
    for (std::size_t i = 0; i < maps_.size(); ++i) {
        const Tilemap& map = *maps_[i];
        const TiledMap& tiled = map.tiledMap();
        const bool firstOfFile = std::none_of(maps_.begin(), maps_.begin() + static_cast<std::ptrdiff_t>(i),
                                              [&](const Tilemap* m) { return m->map.path == map.map.path; });
        for (std::size_t layer = 0; layer < tiled.layers.size(); ++layer) {
            // Hidden in Tiled, hidden in the game: a Tilemap's own layer too (a collision-only layer).
            if (!tiled.layers[layer].visible) continue;
            if (layer == tiled.gridLayer ||
                (firstOfFile && !heldElsewhere(maps_, map, tiled.layers[layer].name)))
                drawLayer(map, layer, view);
        }
    }
}

const OrientedArt* TilePainter::texture(const Tilemap& map, const TiledTileset& tileset,
                                        const std::filesystem::path& image) {
    Found& known = found_[&image];
    // A map loaded again may reuse the address for another name: the name and map are checked.
    if (known.image == image.native() && known.mapPath == map.map.path) return known.art;
    known = {image.native(), map.map.path, loadTexture(map, tileset, image)};
    return known.art;
}

const OrientedArt* TilePainter::loadTexture(const Tilemap& map, const TiledTileset& tileset,
                                            const std::filesystem::path& image) {
    const std::filesystem::path beside = std::filesystem::path(map.map.path).parent_path() / image;
    auto cached = textures_.find(beside);
    if (cached == textures_.end()) {
        std::error_code error;
        const std::filesystem::path file =
            std::filesystem::is_regular_file(beside, error) ? beside : spriteDir_ / image.filename();
        const SurfacePtr picture(IMG_Load(file.c_str()));
        if (!picture)
            warnings_.report(map.map.path + ": tileset \"" + tileset.name + "\": cannot load its image \"" +
                             beside.string() + "\" (nor \"" + file.string() + "\"): " + IMG_GetError());
        cached = textures_.emplace(beside, picture ? OrientedArt(renderer_, *picture) : OrientedArt()).first;
    }
    return cached->second.upright() ? &cached->second : nullptr;
}

void TilePainter::drawLayer(const Tilemap& map, std::size_t layerIndex, const WorldView& view) {
    const TiledMap& tiled = map.tiledMap();
    const TiledLayer& layer = tiled.layers[layerIndex];
    const glm::vec2 cellPixels(static_cast<float>(tiled.tileWidth), static_cast<float>(tiled.tileHeight));
    // Offsets are Tiled pixels, y down; parallax moves the layer along with the view by
    // (1 - factor) of the view's distance from the map's parallax origin (in the map's space).
    const glm::vec3 viewInMap = map.transform().inverseTransformPoint({view.center, 0.0f});
    const glm::vec2 origin{tiled.parallaxOrigin.x / cellPixels.x - static_cast<float>(tiled.tiledCorner.x),
                           static_cast<float>(tiled.tiledCorner.y) - tiled.parallaxOrigin.y / cellPixels.y};
    const glm::vec2 shift = glm::vec2(layer.offset.x, -layer.offset.y) / cellPixels +
                            (glm::vec2(viewInMap) - origin) * (glm::vec2(1.0f) - layer.parallax);
    auto toScreen = [&](glm::vec2 local) {
        return view.toScreen(glm::vec2(map.transform().transformPoint({local + shift, 0.0f})));
    };
    // Cell (x, y)'s bottom-left corner on screen is base + x * xStep + y * yStep.
    const glm::vec2 base = toScreen({0.0f, 0.0f});
    const glm::vec2 xStep = toScreen({1.0f, 0.0f}) - base;
    const glm::vec2 yStep = toScreen({0.0f, 1.0f}) - base;
    if (std::abs(xStep.y) > 1e-3f || std::abs(yStep.x) > 1e-3f) {
        warnings_.reportOnce(&map, "turned", [&] {
            return map.gameObject().path() + ": Tilemap: a turned tile map cannot be drawn";
        });
        return;
    }
    const bool mirroredX = xStep.x < 0.0f;
    const bool mirroredY = yStep.y > 0.0f;
    const auto alpha =
        static_cast<Uint8>(std::lround(std::clamp(layer.opacity * layer.tint.a, 0.0f, 1.0f) * 255.0f));
    auto channel = [](float c) {
        return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    const SDL_Color tint{channel(layer.tint.r), channel(layer.tint.g), channel(layer.tint.b), alpha};

    // The cells the view can see, with a margin for tiles larger than a cell.
    const int reach = reachOf(tiled);
    const glm::vec2 a = (glm::vec2(0.0f) - base) / glm::vec2(xStep.x, yStep.y);
    const glm::vec2 b = (view.screenSize - base) / glm::vec2(xStep.x, yStep.y);
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))) - reach);
    const int x1 = std::min(tiled.width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x))) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))) - 1);
    const int y1 = std::min(tiled.height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y))) + reach);
    // Tiled draws rows from the top down, each left to right, so a tall tile on a lower row
    // covers the row above it.
    for (int y = y1; y >= y0; --y) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(tiled.width) +
                                   static_cast<std::size_t>(x);
            const TileId id = layer.tiles[at];
            if (id == 0) continue;
            const TiledTileset* set = tilesetOf(tiled, id);
            if (!set) {
                // Once a layer: the first such tile names the problem.
                warnings_.reportOnce(&map, layer.name, [&] {
                    return map.map.path + ": layer \"" + layer.name + "\": tile id " + std::to_string(id) +
                           " is in no tileset";
                });
                continue;
            }
            const int tile = animatedTile(*set, static_cast<int>(id - set->firstGid), seconds_);
            const OrientedArt* sheet = nullptr;
            SDL_Rect src{};
            if (set->image.empty()) {
                const auto image =
                    std::lower_bound(set->tileImages.begin(), set->tileImages.end(), tile,
                                     [](const TiledTileImage& i, int wanted) { return i.id < wanted; });
                sheet = texture(map, *set, image->image);
                src = {0, 0, image->width, image->height};
            } else {
                sheet = texture(map, *set, set->image);
                src = {set->margin + (tile % set->columns) * (set->tileWidth + set->spacing),
                       set->margin + (tile / set->columns) * (set->tileHeight + set->spacing), set->tileWidth,
                       set->tileHeight};
            }
            if (!sheet) continue;

            // Edges rounded from the cell grid, so neighbouring tiles meet without seams. The
            // tileset's own offset shifts every tile, in pixels, y down.
            const glm::vec2 size =
                glm::vec2(static_cast<float>(src.w), static_cast<float>(src.h)) / cellPixels;
            const glm::vec2 nudge = glm::vec2(set->tileOffset.x, -set->tileOffset.y) / cellPixels;
            const glm::vec2 corner =
                base + (static_cast<float>(x) + nudge.x) * xStep + (static_cast<float>(y) + nudge.y) * yStep;
            const glm::vec2 far = corner + size.x * xStep + size.y * yStep;
            const float left = std::round(std::min(corner.x, far.x)),
                        right = std::round(std::max(corner.x, far.x));
            const float top = std::round(std::min(corner.y, far.y)),
                        bottom = std::round(std::max(corner.y, far.y));
            SDL_FRect dst{left, top, right - left, bottom - top};

            // Tiled swaps a tile's axes (its anti-diagonal flip) first, then mirrors it: the same
            // steps as an Orientation. A turned tile that is not square keeps its footprint's centre.
            const TileFlips flips = layer.flips[at];
            Orientation o{(flips & TileFlipDiagonal) != 0, (flips & TileFlipHorizontal) != 0,
                          (flips & TileFlipVertical) != 0};
            if (o.transposed) {
                const float halfDiff = (dst.h - dst.w) / 2.0f;
                dst = {dst.x + halfDiff + (dst.w - dst.h) / 2.0f, dst.y + halfDiff + (dst.h - dst.w) / 2.0f,
                       dst.h, dst.w};
            }
            // A map mirrored on screen mirrors every tile after its own flips.
            o.mirroredX = o.mirroredX != mirroredX;
            o.mirroredY = o.mirroredY != mirroredY;
            const SDL_Rect from = sheet->rectIn(o, src);
            const SDL_Rect to{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                              static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
            SDL_RenderCopy(&renderer_, sheet->texture(o, tint), &from, &to);
            ++drawn_;
        }
    }
}

} // namespace hex::sdl
