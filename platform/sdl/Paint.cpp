/*
 * Turns shapes and sprite frames into SDL draw calls. Polygons and lines are appended to a shared
 * vertex and index buffer, which draw() sends with one texture and then empties: the white pixel
 * for plain shapes, the sheet for textured fans. Queued polylines must be flushed before a polygon
 * or fan is filled, since those number their vertices from 0. Rectangles and sprite frames bypass
 * the buffers; a frame goes out as a rectangle copy where its mapping allows and as two triangles
 * otherwise.
 */
#include "platform/sdl/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hex::sdl {
namespace {

// The middle of the white pixel: untextured shapes sample nothing else.
constexpr SDL_FPoint kWhite{0.5f, 0.5f};

// Rounds to the nearest step, where a bare cast would cut down: 0.5 becomes 128.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Vertex vertex(glm::vec2 p, SDL_Color c, SDL_FPoint uv = kWhite) {
    return {{p.x, p.y}, c, uv};
}

// One segment for every two pixels of radius, within limits: radius 10 gets 12, radius 60 gets 30,
// and from radius 128 on it stays at 64.
int circleSegments(float radius) {
    return std::clamp(static_cast<int>(radius * 0.5f), 12, 64);
}

} // namespace

SDL_Color toSdlColor(const Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Brush::Brush(SDL_Renderer& renderer) : renderer_(renderer) {
    white_.reset(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1));
    if (!white_) fail("cannot make the brush's white pixel");
    const Uint32 white = 0xffffffffu;
    SDL_UpdateTexture(white_.get(), nullptr, &white, sizeof white);
    SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
}

void Brush::draw(SDL_Texture* texture) {
    if (!indices_.empty())
        SDL_RenderGeometry(&renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    // clear() keeps the capacity, so later frames reuse the memory.
    vertices_.clear();
    indices_.clear();
}

void Brush::flush() {
    draw(white_.get());
}

void Brush::fillRect(const SDL_FRect& rect, SDL_Color c) {
    if (c.a == 0) return;
    SDL_SetRenderDrawColor(&renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(&renderer_, &rect);
}

void Brush::fillConvex(std::span<const glm::vec2> points, SDL_Color c) {
    if (points.size() < 3 || c.a == 0) return;
    for (glm::vec2 p : points)
        vertices_.push_back(vertex(p, c));
    // A fan of triangles around point 0: five points give (0,1,2), (0,2,3) and (0,3,4). The
    // indices are absolute, so the buffers must be empty on entry.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    flush();
}

// The outline of a circle as a polygon fine enough for its size on screen, into outline_.
void Brush::circle(glm::vec2 centre, float radius) {
    const int n = circleSegments(radius);
    outline_.clear();
    // The first point is not repeated at the end; the fan and the closed polyline both join the
    // last point to it themselves.
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        outline_.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
}

void Brush::fillCircle(glm::vec2 centre, float radius, SDL_Color c) {
    circle(centre, radius);
    fillConvex(outline_, c);
}

void Brush::strokeCircle(glm::vec2 centre, float radius, float width, SDL_Color c) {
    circle(centre, radius);
    strokePolyline(outline_, true, width, c);
}

void Brush::strokePolyline(std::span<const glm::vec2> points, bool closed, float width, SDL_Color c) {
    addPolyline(points, closed, width, c);
    flush();
}

void Brush::queuePolyline(std::span<const glm::vec2> points, float width, SDL_Color c) {
    addPolyline(points, false, width, c);
}

void Brush::addPolyline(std::span<const glm::vec2> points, bool closed, float width, SDL_Color c) {
    if (points.size() < 2 || c.a == 0) return;
    // A closed line has one more segment, from the last point back to the first, which the modulo
    // below reaches.
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    // Thinner lines are widened to half a pixel.
    const float half = std::max(width, 0.5f) * 0.5f;
    for (std::size_t i = 0; i < segments; ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
        glm::vec2 d = b - a;
        const float l = std::sqrt(d.x * d.x + d.y * d.y);
        // Two equal points in a row have no direction, and dividing by their distance would put
        // NaN into the corners.
        if (l <= 0.0f) continue;
        d /= l;
        // Each segment runs on by half the width at both ends, so joins have no notch.
        const glm::vec2 n(-d.y * half, d.x * half), e = d * half;
        // Indices count from what is already queued, which lets several polylines share one draw
        // call. From (0,0) to (10,0) at width 4, half is 2 and the corners are (-2,2), (-2,-2),
        // (12,2) and (12,-2).
        const int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), {vertex(a - e + n, c), vertex(a - e - n, c), vertex(b + e + n, c),
                                           vertex(b + e - n, c)});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
}

void Brush::drawFrame(const SpriteFrame& frame, glm::vec2 origin, glm::vec2 xAxis, glm::vec2 yAxis,
                      SDL_Color tint) {
    drawFrameFrom(frame.sheet->art, frame, origin, xAxis, yAxis, tint);
}

void Brush::drawFrameFlash(const SpriteFrame& frame, glm::vec2 origin, glm::vec2 xAxis, glm::vec2 yAxis,
                           SDL_Color flash) {
    drawFrameFrom(frame.sheet->silhouette, frame, origin, xAxis, yAxis, flash);
}

void Brush::drawFrameFrom(const OrientedArt& art, const SpriteFrame& frame, glm::vec2 origin, glm::vec2 xAxis,
                          glm::vec2 yAxis, SDL_Color tint) {
    if (!art.upright()) return;
    const SDL_Rect& src = frame.rect();
    // The pivot is counted in sheet pixels from the frame's top left corner, y down, as place()
    // takes its corners.
    const glm::vec2 pivot = frame.sheet->pivot;
    // Sheet pixel corner (cx, cy), y down, to the screen.
    auto place = [&](float cx, float cy) { return origin + xAxis * (cx - pivot.x) + yAxis * (pivot.y - cy); };
    const float w = static_cast<float>(src.w), h = static_cast<float>(src.h);
    const glm::vec2 down = -yAxis; // one sheet pixel down, as the sheet's rows run
    constexpr float kStraight = 1e-4f;
    // The tolerance absorbs the rounding left by a rotation, so that a quarter turn is still
    // recognised as one.
    const bool upright = std::abs(xAxis.y) < kStraight && std::abs(down.x) < kStraight;
    const bool quarter = std::abs(xAxis.x) < kStraight && std::abs(down.y) < kStraight;
    // With xAxis (0,3) and yAxis (3,0), down is (-3,0): the sheet's columns run down the screen
    // and its rows run leftwards, which is transposed and mirrored in x, a clockwise quarter turn.
    if (upright || quarter) {
        // Transposed, the sheet's rows run across the screen and its columns down it.
        const Orientation o = upright ? Orientation{false, xAxis.x < 0.0f, down.y < 0.0f}
                                      : Orientation{true, down.x < 0.0f, xAxis.y < 0.0f};
        const glm::vec2 a = place(0.0f, 0.0f), b = place(w, h);
        // The edges are rounded and the size is taken from them, so two frames meeting at 10.4
        // both put that edge at 10 and leave no gap. Rounding the size by itself could open one.
        const int left = static_cast<int>(std::lround(std::min(a.x, b.x)));
        const int top = static_cast<int>(std::lround(std::min(a.y, b.y)));
        const SDL_Rect dst{left, top, static_cast<int>(std::lround(std::max(a.x, b.x))) - left,
                           static_cast<int>(std::lround(std::max(a.y, b.y))) - top};
        // A frame scaled down until its rounded edges coincide covers no pixel.
        if (dst.w <= 0 || dst.h <= 0) return;
        const SDL_Rect from = art.rectIn(o, src);
        // When this refuses, control falls through to the triangles, which use the unrounded
        // corners.
        if (copiesWithoutScratch(from, dst)) {
            SDL_RenderCopy(&renderer_, art.texture(o, tint), &from, &dst);
            return;
        }
    }
    // The tint rides on the corners; the plain copy is never modulated.
    SDL_Texture* texture = art.upright();
    const float tw = static_cast<float>(art.width()), th = static_cast<float>(art.height());
    const float u0 = static_cast<float>(src.x) / tw, u1 = static_cast<float>(src.x + src.w) / tw;
    const float v0 = static_cast<float>(src.y) / th, v1 = static_cast<float>(src.y + src.h) / th;
    // Corners run top left, top right, bottom left, bottom right in the sheet; the two triangles
    // share the edge between corners 1 and 2.
    const SDL_Vertex v[4] = {vertex(place(0, 0), tint, {u0, v0}), vertex(place(w, 0), tint, {u1, v0}),
                             vertex(place(0, h), tint, {u0, v1}), vertex(place(w, h), tint, {u1, v1})};
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(&renderer_, texture, v, 4, indices, 6);
}

bool Brush::copiesWithoutScratch(const SDL_Rect& src, const SDL_Rect& dst) const {
    if (src.w == dst.w && src.h == dst.h) return true;
    SDL_Rect target{};
    // Copies are placed relative to the viewport, so only its size matters here, not its position.
    // A scaled dst starting at x = -3 is refused, while an unscaled one has already passed above.
    SDL_RenderGetViewport(&renderer_, &target);
    return dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= target.w && dst.y + dst.h <= target.h;
}

void Brush::fillFrameFan(const SpriteFrame& frame, std::span<const glm::vec2> points,
                         std::span<const glm::vec2> uv, SDL_Color tint) {
    // Every point needs its own uv, so lists of different length draw nothing.
    if (points.size() < 3 || points.size() != uv.size()) return;
    const OrientedArt& art = frame.sheet->art;
    const float tw = static_cast<float>(art.width()), th = static_cast<float>(art.height());
    for (std::size_t i = 0; i < points.size(); ++i)
        vertices_.push_back(vertex(points[i], tint, {uv[i].x / tw, uv[i].y / th}));
    // Numbered from 0 as in fillConvex, with the same need for empty buffers.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    draw(art.upright());
}

} // namespace hex::sdl
