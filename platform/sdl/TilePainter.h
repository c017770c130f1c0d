#pragma once
// Draws the tile layers of the scene's active Tilemaps as the Tiled editor shows them, only the
// cells inside the view. A Tilemap draws its own layer (which follows SetTile, so broken tiles
// vanish at once); the first Tilemap of a map file also draws the map's other layers that no
// Tilemap of the scene holds (decoration layers), in the map's layer order. Layers hidden in
// Tiled are not drawn. Each layer keeps its opacity, tint and offset; a parallax layer moves
// with the view by (1 - its factor) of the view's distance from the map's parallax origin, so
// a background layer scrolls slower. Tiles keep their flips (the anti-diagonal one included)
// and play their animations on the scene's game time; flipped tiles are copied from the tileset's
// image turned to match (OrientedArt). Tiles taller or wider than a cell stand
// on the cell's bottom-left corner and rows go down from the top, so a tall tile covers the
// row above it, as in Tiled. Image-collection tiles show their own pictures.
//
// Tileset images load once per file. An image missing beside the map is looked for by file name
// in the built sprite folder, where artgen writes the tile sheets; missing there too, the
// problem is reported once and the layer is skipped.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sdl/OrientedArt.h"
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
    // An image of a tileset (its sheet or, in a collection, a tile's own picture), loaded once.
    const OrientedArt* texture(const Tilemap& map, const TiledTileset& tileset,
                               const std::filesystem::path& image);
    const OrientedArt* loadTexture(const Tilemap& map, const TiledTileset& tileset,
                                   const std::filesystem::path& image);

    SDL_Renderer& renderer_;
    std::filesystem::path spriteDir_;
    Warnings& warnings_;
    std::map<std::filesystem::path, OrientedArt> textures_; // empty entries: images that failed
    // The texture each tileset image name found last, by the name's address, with what it was
    // found for: a tile drawn again costs no path building.
    struct Found {
        std::string image, mapPath;
        const OrientedArt* art = nullptr;
    };
    std::map<const std::filesystem::path*, Found> found_;
    std::vector<const Tilemap*> maps_;
    std::size_t drawn_ = 0;
    float seconds_ = 0.0f; // the scene's game time, for tile animations
};

} // namespace hex::sdl
