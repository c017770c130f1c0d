#pragma once
// Draws the tile layers of the scene's active Tilemaps, as the map's tilesets show them, only
// the cells inside the view. A Tilemap draws its own layer (which follows SetTile, so broken
// tiles vanish at once); the first Tilemap of a map file also draws the map's other visible
// layers that no Tilemap of the scene holds (decoration layers), in the map's layer order.
// Tiles taller or wider than a cell stand on the cell's bottom-left corner, as in Tiled.
//
// Tileset images load once per file. An image missing beside the map is looked for by file name
// in the built sprite folder, where artgen writes the tile sheets; missing there too, the
// problem is reported once and the layer is skipped.
#include <filesystem>
#include <map>
#include <vector>

#include <SDL.h>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/Warnings.h"
#include "platform/sdl/WorldView.h"

namespace hex {
class Scene;
class Tilemap;
struct TiledMap;
struct TiledTileset;
} // namespace hex

namespace hex::sdl {

class TilePainter {
public:
    // Keeps both references; they must outlive the painter.
    TilePainter(SDL_Renderer& renderer, std::filesystem::path spriteDir, Warnings& warnings)
        : renderer_(renderer), spriteDir_(std::move(spriteDir)), warnings_(warnings) {}

    void draw(const Scene& scene, const WorldView& view);
    std::size_t tilesDrawnLastFrame() const { return drawn_; }

private:
    void drawLayer(const Tilemap& map, std::size_t layer, const WorldView& view);
    SDL_Texture* tilesetTexture(const Tilemap& map, const TiledTileset& tileset);

    SDL_Renderer& renderer_;
    std::filesystem::path spriteDir_;
    Warnings& warnings_;
    std::map<std::filesystem::path, TexturePtr> textures_; // null entries: images that failed
    std::vector<const Tilemap*> maps_;
    std::size_t drawn_ = 0;
};

} // namespace hex::sdl
