#pragma once
// Drawing primitives shared by the world, widget and overlay painters. Screen points are pixels
// of the render target, y down; colours are 8-bit RGBA. All calls draw into the renderer's
// current target with alpha blending and report nothing: a failed draw call shows as a
// missing shape, never stops the frame.
#include <span>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/sdl/SpriteAtlas.h"
#include "platform/serial/Codecs.h"

namespace hex::sdl {

SDL_Color toSdlColor(const Color& c);

void fillRect(SDL_Renderer& r, const SDL_FRect& rect, SDL_Color colour);
// A convex polygon, filled as a fan from its first point.
void fillConvex(SDL_Renderer& r, std::span<const glm::vec2> points, SDL_Color colour);
void fillCircle(SDL_Renderer& r, glm::vec2 centre, float radius, SDL_Color colour);
void strokeCircle(SDL_Renderer& r, glm::vec2 centre, float radius, float width, SDL_Color colour);
// A closed or open polyline `width` pixels wide.
void strokePolyline(SDL_Renderer& r, std::span<const glm::vec2> points, bool closed, float width,
                    SDL_Color colour);

// A sprite frame mapped onto a parallelogram: the frame's pivot lands on `origin`, its x axis
// (one sheet pixel to the right) on `xAxis` and its y axis (one sheet pixel up) on `yAxis`,
// all in screen pixels. A mirrored mapping (x and y axes of opposite turn) draws mirrored.
// Axis-aligned mappings take SDL's blit path, the rest go through triangles.
void drawFrame(SDL_Renderer& r, const SpriteFrame& frame, glm::vec2 origin, glm::vec2 xAxis, glm::vec2 yAxis,
               SDL_Color tint);
// The frame's silhouette in `flash` (its alpha the strength), mapped as drawFrame maps it: laid
// over the frame just drawn, it turns the sprite toward that colour.
void drawFrameFlash(SDL_Renderer& r, const SpriteFrame& frame, glm::vec2 origin, glm::vec2 xAxis,
                    glm::vec2 yAxis, SDL_Color flash);
// The part `src` (sheet pixels, inside the frame) of a frame stretched over `dst`.
void drawFramePart(SDL_Renderer& r, const SpriteFrame& frame, const SDL_Rect& src, const SDL_FRect& dst,
                   SDL_Color tint);

} // namespace hex::sdl
