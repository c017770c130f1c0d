#pragma once
// Draws the canvases: every active Canvas in creation order, each tree parents first and
// earlier siblings first (the order hit testing takes as "on top"). Images (sprite or plain
// colour, tinted, cut by their fill amount) and text labels; touch sticks as a base with a knob
// that follows the finger; buttons and sliders that bring no Image of their own or on a child
// get a default look (a glass disc, a bar). Touch controls the canvas hides are left out. Canvases must know
// the screen size (Canvas::screenSize) before drawing.
#include <SDL.h>

#include <vector>

#include "platform/sdl/Paint.h"
#include "platform/sdl/ScaledArt.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Warnings.h"

namespace hex {
class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
class Slider;
class Text;
class TouchStick;
} // namespace hex

namespace hex::sdl {

class WidgetPainter {
public:
    // Keeps references to all four; they must outlive the painter.
    WidgetPainter(Brush& brush, const SpriteAtlas& atlas, TextCache& text, Warnings& warnings)
        : brush_(brush), scaled_(brush.renderer()), atlas_(atlas), text_(text), warnings_(warnings) {}

    void draw(const Scene& scene);
    // A label at a screen point (pixels), for the overlays: `anchor` 0..1 of the label's own
    // size lands on `at`.
    void label(std::string_view text, int pixelSize, SDL_Color colour, glm::vec2 at,
               glm::vec2 anchor = {0.0f, 0.0f});
    // The size of such a label in pixels.
    glm::vec2 measure(std::string_view text, int pixelSize);

private:
    void visit(const Canvas& canvas, const GameObject& object);
    void drawImage(const Image& image);
    void drawText(const Text& text);
    void drawButton(const Button& button);
    void drawStick(const TouchStick& stick);
    void drawSlider(const Slider& slider);
    // A frame part over `dst`, rounded to whole screen pixels, from the scaled pictures.
    void drawPart(const SpriteFrame& frame, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint);

    Brush& brush_;
    ScaledArt scaled_;
    const SpriteAtlas& atlas_;
    TextCache& text_;
    Warnings& warnings_;
    std::vector<glm::vec2> fan_, fanUv_; // kept between frames: no allocation once grown
};

} // namespace hex::sdl
