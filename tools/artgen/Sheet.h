#pragma once

#include "Rgba.h"

#include <string>
#include <vector>

namespace hex::art {

// The world scale of all the game's art: one tile, one world unit, is 16 pixels.
inline constexpr int kPixelsPerUnit = 16;

// A frame's pixels, row by row from the top, frameWidth × frameHeight of them.
struct Frame {
    std::string name;
    std::vector<Rgba> pixels;
};

// A named animation state: frame indices into Sheet::frames, played at `fps`, looping or held on
// the last frame.
struct Animation {
    std::string name;
    std::vector<int> frames;
    double fps = 0;
    bool loop = false;
};

// One line of a sheet's animation controller: while the animator's boolean `flag` is set, the
// sprite shows `state`. Rules are tried in order and the first whose flag is set wins.
struct ControllerRule {
    std::string flag;
    std::string state;
};

// A named spot in every frame, such as the hand that holds the gun or the gun's muzzle, in pixels
// from the frame's top-left corner, y down.
struct Point {
    std::string name;
    int x = 0;
    int y = 0;
};

// One sprite sheet: equally sized frames laid out left to right, top to bottom, `columns` a row.
// All positions (pivot, points) are in pixels from a frame's top-left corner with y down, and may
// lie on the far edge (x == frameWidth, y == frameHeight) so a pivot can sit under the feet.
struct Sheet {
    std::string name;
    int frameWidth = 0;
    int frameHeight = 0;
    int columns = 0;
    int pivotX = 0;
    int pivotY = 0;
    std::vector<Point> points;
    std::vector<Frame> frames;
    std::vector<Animation> animations;
    // The controller the game's Animators drive the sheet with; no default state means no
    // controller (the game then takes a sheet's single state as its default).
    std::string defaultState;
    std::vector<ControllerRule> rules;

    int rows() const { return (static_cast<int>(frames.size()) + columns - 1) / columns; }
    int imageWidth() const { return columns * frameWidth; }
    int imageHeight() const { return rows() * frameHeight; }
    // Top-left pixel of frame `index` in the sheet image.
    int frameX(int index) const { return (index % columns) * frameWidth; }
    int frameY(int index) const { return (index / columns) * frameHeight; }
};

} // namespace hex::art
