#pragma once
// Drawing primitives shared by the world, widget and overlay painters. Screen points are pixels
// of the render target, y down; colours are 8-bit RGBA. All calls draw into the renderer's
// current target with alpha blending and report nothing: a failed draw call shows as a
// missing shape, never stops the frame.
//
// Steady drawing allocates nothing: shapes are built in buffers the brush keeps, and every
// shape is filled as textured triangles over a white pixel (SDL's software renderer makes a
// scratch picture for each blended triangle drawn without a texture). Belongs to one renderer;
// destroy it before the renderer. Main thread only.
#include <span>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/serial/Codecs.h"

namespace hex::sdl {

SDL_Color toSdlColor(const Color& c);

class Brush {
public:
    // Throws SdlError when the white pixel cannot be made.
    explicit Brush(SDL_Renderer& renderer);

    SDL_Renderer& renderer() const { return renderer_; }

    void fillRect(const SDL_FRect& rect, SDL_Color colour);
    // A convex polygon, filled as a fan from its first point.
    void fillConvex(std::span<const glm::vec2> points, SDL_Color colour);
    void fillCircle(glm::vec2 centre, float radius, SDL_Color colour);
    void strokeCircle(glm::vec2 centre, float radius, float width, SDL_Color colour);
    // A closed or open polyline `width` pixels wide.
    void strokePolyline(std::span<const glm::vec2> points, bool closed, float width, SDL_Color colour);
    // An open polyline kept for one draw call with the others queued before the next flush():
    // many trails cost one call. Anything else drawn in between must flush first.
    void queuePolyline(std::span<const glm::vec2> points, float width, SDL_Color colour);
    void flush();

    // A sprite frame mapped onto a parallelogram: the frame's pivot lands on `origin`, its x axis
    // (one sheet pixel to the right) on `xAxis` and its y axis (one sheet pixel up) on `yAxis`,
    // all in screen pixels. A mirrored mapping (x and y axes of opposite turn) draws mirrored.
    // Mappings along the pixel grid (upright, mirrored, quarter turns) are plain copies from the
    // sheet's oriented art, at whole pixels; only the rest (and scaled ones the target's edges
    // cut) go through triangles.
    void drawFrame(const SpriteFrame& frame, glm::vec2 origin, glm::vec2 xAxis, glm::vec2 yAxis,
                   SDL_Color tint);
    // The frame's silhouette in `flash` (its alpha the strength), mapped as drawFrame maps it: laid
    // over the frame just drawn, it turns the sprite toward that colour.
    void drawFrameFlash(const SpriteFrame& frame, glm::vec2 origin, glm::vec2 xAxis, glm::vec2 yAxis,
                        SDL_Color flash);
    // A textured fan (an image cut by a radial fill): `points` on screen, `uv` in the frame's
    // sheet pixels, one for each point.
    void fillFrameFan(const SpriteFrame& frame, std::span<const glm::vec2> points,
                      std::span<const glm::vec2> uv, SDL_Color tint);

private:
    // Whether SDL copies `src` onto `dst` without a scratch picture: a scaled copy that the target's
    // edges cut makes one in the software renderer, so those go through triangles instead.
    bool copiesWithoutScratch(const SDL_Rect& src, const SDL_Rect& dst) const;
    // drawFrame out of `art`: the sheet's picture or its silhouette, laid out alike.
    void drawFrameFrom(const OrientedArt& art, const SpriteFrame& frame, glm::vec2 origin, glm::vec2 xAxis,
                       glm::vec2 yAxis, SDL_Color tint);
    void addPolyline(std::span<const glm::vec2> points, bool closed, float width, SDL_Color colour);
    void circle(glm::vec2 centre, float radius);
    void draw(SDL_Texture* texture);

    SDL_Renderer& renderer_;
    TexturePtr white_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<glm::vec2> outline_;
};

} // namespace hex::sdl
