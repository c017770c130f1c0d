#pragma once
// The game's sprite sheets as the drawing uses them: the manifest `sprites.json` that artgen
// writes (see tools/artgen/Manifest.h for its layout) and one texture per sheet. Frames are cut
// by pixel rects; every frame of a sheet shares the sheet's pivot; `pixelsPerUnit` sheet pixels
// make one world unit. Each sheet's image is kept in all eight orientations (OrientedArt).
//
// Belongs to one renderer; destroy it before the renderer. Main thread only.
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/sdl/OrientedArt.h"
#include "platform/sdl/SdlHandles.h"

namespace hex::sdl {

// A manifest or sheet image the game cannot use; the message names the file and the place.
class AtlasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SpriteSheet {
    std::string name;
    OrientedArt art;                     // the sheet image in every orientation
    OrientedArt silhouette;              // the same in white, alpha kept: what a hit flash draws
    int frameWidth = 0, frameHeight = 0; // pixels
    float pixelsPerUnit = 16.0f;
    glm::vec2 pivot{0.0f};               // pixels from a frame's top-left corner, y down
    std::vector<std::string> frameNames; // in sheet order
    std::vector<SDL_Rect> frames;        // rects in the sheet image, same order
};

// One frame of one sheet.
struct SpriteFrame {
    const SpriteSheet* sheet = nullptr;
    int frame = 0;
    const SDL_Rect& rect() const { return sheet->frames[static_cast<std::size_t>(frame)]; }
};

class SpriteAtlas {
public:
    // Reads the manifest and loads every sheet's image from the manifest's folder. Throws
    // AtlasError naming the file and the place for a missing file, malformed JSON, a missing or
    // mistyped field, or a frame rect outside its image.
    SpriteAtlas(SDL_Renderer& renderer, const std::filesystem::path& manifest);
    // No art at all (the asset folder has no manifest): finds nothing.
    SpriteAtlas() = default;

    const SpriteSheet* sheet(std::string_view name) const;
    // "sheet" (its first frame) or "sheet/frame"; nullopt when either part is unknown.
    std::optional<SpriteFrame> find(std::string_view sprite) const;
    // Frame `index` of `sheet`; nullopt when out of range.
    std::optional<SpriteFrame> frame(const SpriteSheet& sheet, int index) const;
    // The longest side of any frame, in world units (sheet pixels over the sheet's pixelsPerUnit):
    // how far at most a sprite of scale 1 reaches from its pivot along one axis.
    float largestFrame() const { return largestFrame_; }

private:
    std::map<std::string, SpriteSheet, std::less<>> sheets_;
    float largestFrame_ = 0.0f;
};

} // namespace hex::sdl
