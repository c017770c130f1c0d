#include "platform/sdl/TilePainter.h"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>

#include "platform/core/Scene.h"
#include "platform/tilemap/Tilemap.h"

namespace hex::sdl {
namespace {

const TiledTileset* tilesetOf(const TiledMap& map, TileId id) {
    const TiledTileset* found = nullptr;
    for (const TiledTileset& t : map.tilesets)
        if (t.firstGid <= id) found = &t; // ascending firstGid: the last one at or below the id
    return found && id < found->firstGid + static_cast<TileId>(found->tileCount) ? found : nullptr;
}

// Whether another map in `maps` of the same file holds `layer` as its own.
bool heldElsewhere(const std::vector<const Tilemap*>& maps, const Tilemap& self, const std::string& layer) {
    return std::any_of(maps.begin(), maps.end(), [&](const Tilemap* m) {
        return m != &self && m->map.path == self.map.path && m->layer == layer;
    });
}

} // namespace

void TilePainter::draw(const Scene& scene, const WorldView& view) {
    maps_.clear();
    for (const GameObject* o : scene.objects())
        if (o->activeInHierarchy())
            if (const Tilemap* map = o->GetComponent<Tilemap>()) maps_.push_back(map);
    drawn_ = 0;
    for (std::size_t i = 0; i < maps_.size(); ++i) {
        const Tilemap& map = *maps_[i];
        const TiledMap& tiled = map.tiledMap();
        const bool firstOfFile = std::none_of(maps_.begin(), maps_.begin() + static_cast<std::ptrdiff_t>(i),
                                              [&](const Tilemap* m) { return m->map.path == map.map.path; });
        for (std::size_t layer = 0; layer < tiled.layers.size(); ++layer) {
            const bool own = layer == tiled.gridLayer;
            if (!tiled.layers[layer].visible && !own) continue;
            if (own || (firstOfFile && !heldElsewhere(maps_, map, tiled.layers[layer].name)))
                drawLayer(map, layer, view);
        }
    }
}

SDL_Texture* TilePainter::tilesetTexture(const Tilemap& map, const TiledTileset& tileset) {
    const std::filesystem::path beside = std::filesystem::path(map.map.path).parent_path() / tileset.image;
    const auto cached = textures_.find(beside);
    if (cached != textures_.end()) return cached->second.get();
    std::error_code error;
    const std::filesystem::path file =
        std::filesystem::is_regular_file(beside, error) ? beside : spriteDir_ / tileset.image.filename();
    TexturePtr texture(IMG_LoadTexture(&renderer_, file.c_str()));
    if (texture) {
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    } else {
        warnings_.report(map.map.path + ": tileset \"" + tileset.name + "\": cannot load its image \"" +
                         beside.string() + "\" (nor \"" + file.string() + "\"): " + IMG_GetError());
    }
    return textures_.emplace(beside, std::move(texture)).first->second.get();
}

void TilePainter::drawLayer(const Tilemap& map, std::size_t layerIndex, const WorldView& view) {
    const TiledMap& tiled = map.tiledMap();
    const TiledLayer& layer = tiled.layers[layerIndex];
    // Cell (x, y)'s bottom-left corner on screen is base + x * xStep + y * yStep.
    const glm::vec2 base = view.toScreen(glm::vec2(map.CellToWorld({0, 0})));
    const glm::vec2 xStep = view.toScreen(glm::vec2(map.CellToWorld({1, 0}))) - base;
    const glm::vec2 yStep = view.toScreen(glm::vec2(map.CellToWorld({0, 1}))) - base;
    if (std::abs(xStep.y) > 1e-3f || std::abs(yStep.x) > 1e-3f) {
        warnings_.report(map.gameObject().path() + ": Tilemap: a turned tile map cannot be drawn");
        return;
    }
    // The cells the view can see, with a margin of one for tiles taller than a cell.
    const glm::vec2 a = (glm::vec2(0.0f) - base) / glm::vec2(xStep.x, yStep.y);
    const glm::vec2 b = (view.screenSize - base) / glm::vec2(xStep.x, yStep.y);
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))) - 1);
    const int x1 = std::min(tiled.width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x))) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))) - 1);
    const int y1 = std::min(tiled.height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y))) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const TileId id =
                layer.tiles[static_cast<std::size_t>(y) * static_cast<std::size_t>(tiled.width) +
                            static_cast<std::size_t>(x)];
            if (id == 0) continue;
            const TiledTileset* set = tilesetOf(tiled, id);
            if (!set) {
                warnings_.report(map.map.path + ": layer \"" + layer.name + "\": tile id " +
                                 std::to_string(id) + " is in no tileset");
                continue;
            }
            SDL_Texture* texture = tilesetTexture(map, *set);
            if (!texture) continue;
            const int index = static_cast<int>(id - set->firstGid);
            const SDL_Rect src{set->margin + (index % set->columns) * (set->tileWidth + set->spacing),
                               set->margin + (index / set->columns) * (set->tileHeight + set->spacing),
                               set->tileWidth, set->tileHeight};
            // Edges rounded from the cell grid, so neighbouring tiles meet without seams.
            const float wide = static_cast<float>(set->tileWidth) / static_cast<float>(tiled.tileWidth);
            const float tall = static_cast<float>(set->tileHeight) / static_cast<float>(tiled.tileHeight);
            const glm::vec2 corner = base + static_cast<float>(x) * xStep + static_cast<float>(y) * yStep;
            const glm::vec2 far = corner + wide * xStep + tall * yStep;
            const float left = std::round(std::min(corner.x, far.x)),
                        right = std::round(std::max(corner.x, far.x));
            const float top = std::round(std::min(corner.y, far.y)),
                        bottom = std::round(std::max(corner.y, far.y));
            const SDL_FRect dst{left, top, right - left, bottom - top};
            const int flip =
                (xStep.x < 0.0f ? SDL_FLIP_HORIZONTAL : 0) | (yStep.y > 0.0f ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(&renderer_, texture, &src, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            ++drawn_;
        }
    }
}

} // namespace hex::sdl
